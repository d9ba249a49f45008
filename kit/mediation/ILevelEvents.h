#pragma once
// Level progress as an analytics backend receives it; the level travels as text.
#include <string>

namespace OrvikInteractive::Tandrel {

class ILevelEvents {
public:
    virtual ~ILevelEvents() = default;
    virtual void LevelStartEvent(const std::string& LevelIndex) = 0;
    virtual void LevelWinEvent(const std::string& LevelIndex) = 0;
    virtual void LevelFailedEvent(const std::string& LevelIndex) = 0;
};

}  // namespace OrvikInteractive::Tandrel
