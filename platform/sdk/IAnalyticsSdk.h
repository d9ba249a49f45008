#pragma once
// The game analytics SDK as the mediation layer's analytics bridge uses it: started with the game's keys,
// then fed progression events (a start, completion or failure of a named part of the game, named in up to
// three levels) and design events (a free ':'-separated id with an optional number).
#include <optional>
#include <string>

namespace engine {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

const char* ProgressionStatusName(ProgressionStatus status);

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void Initialize(const std::string& gameKey, const std::string& secretKey) = 0;
    virtual bool isInitialized() const = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02 = "", const std::string& progression03 = "") = 0;
    virtual void AddDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt) = 0;
};

}  // namespace engine
