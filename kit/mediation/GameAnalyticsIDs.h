#pragma once
// The analytics SDK's key pair for one store. Both are secrets of the game's analytics account: they go to
// the SDK and nowhere else, never into a log line.
#include <string>
#include <utility>

namespace OrvikInteractive::Tandrel {

struct GameAnalyticsIDs {
    std::string GameKey;
    std::string SecretKey;

    GameAnalyticsIDs() = default;
    GameAnalyticsIDs(std::string gameKey, std::string secretKey)
        : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}

    bool operator==(const GameAnalyticsIDs&) const = default;

    template <class V>
    void Visit(V& v) {
        v("GameKey", GameKey);
        v("SecretKey", SecretKey);
    }
};

}  // namespace OrvikInteractive::Tandrel
