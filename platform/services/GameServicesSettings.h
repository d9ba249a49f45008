#pragma once
// GameServicesSettings holds what the game-services part of the native services layer knows about the
// game's leaderboards: for each, a global identifier the game uses, the identifiers the two stores' game
// services know it by, and a display name. The kit's leaderboard manager reads the list to build its
// identifier array.
//
// The list is a settings asset, the resource "NativeServices/GameServicesSettings":
//     {"leaderboards": [{"globalId": "...", "name": "...", "iosId": "...", "androidId": "..."}]}
// It is read on first use by the running engine; no asset means no leaderboards. An entry without a global
// identifier, or repeating one already listed, is skipped with a log line; a file that is not such an
// object changes nothing.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LeaderboardMetadata {
    std::string globalId;
    std::string name;
    std::string iosId;
    std::string androidId;

    template <class V>
    void Visit(V& v) {
        v("globalId", globalId);
        v("name", name);
        v("iosId", iosId);
        v("androidId", androidId);
    }
};

class GameServicesSettings {
public:
    static constexpr const char* kResourcePath = "NativeServices/GameServicesSettings";

    static const std::vector<LeaderboardMetadata>& leaderboards();
    // Replaces the list from settings text; false (logged, list unchanged) when the text is not usable.
    static bool LoadFromJson(std::string_view text);
    static void SetLeaderboards(std::vector<LeaderboardMetadata> leaderboards);
    // The entry with this global identifier, or null.
    static const LeaderboardMetadata* Find(std::string_view globalId);
};

}  // namespace engine
