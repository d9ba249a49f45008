/*
 * Keeps one checked list of leaderboards as a service of the running engine and fills it from the
 * settings resource when it is first asked for. Readers go through State(), which does that
 * one-time load. LoadFromJson and SetLeaderboards reach the service directly and mark it loaded,
 * so a list given before the first read is not overwritten by the asset. Both pass their entries
 * through Checked(), which drops the unusable ones.
 */
#include "platform/services/GameServicesSettings.h"

#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/JsonHelpers.h"

namespace engine {

namespace {

struct GameServicesFile {
    std::vector<LeaderboardMetadata> leaderboards;
    template <class V>
    void Visit(V& v) {
        v("leaderboards", leaderboards);
    }
};

struct GameServicesState {
    bool loaded = false;
    std::vector<LeaderboardMetadata> leaderboards;
};

// Keeps the order of the list, and the first entry of a repeated id wins: ids a, b, a come out as
// a, b. The set holds its own copies of the ids, so moving an entry into the result does not
// disturb later comparisons.
std::vector<LeaderboardMetadata> Checked(std::vector<LeaderboardMetadata> entries) {
    std::vector<LeaderboardMetadata> kept;
    std::set<std::string> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& entry = entries[i];
        if (entry.globalId.empty()) {
            Log::Warning("GameServices: leaderboard " + std::to_string(i) + " has no global id; skipped");
            continue;
        }
        if (!seen.insert(entry.globalId).second) {
            Log::Warning("GameServices: leaderboard \"" + entry.globalId + "\" is listed twice; the second is skipped");
            continue;
        }
        kept.push_back(std::move(entry));
    }
    return kept;
}

GameServicesState& State() {
    GameServicesState& state = *Engine::Current().GetOrAddService<GameServicesState>();
    if (!state.loaded) {
        // Set before the load, so a missing or unusable asset is tried once and not again on every
        // read.
        state.loaded = true;
        if (auto text = Resources::LoadText(GameServicesSettings::kResourcePath)) {
            GameServicesSettings::LoadFromJson(*text);
        } else {
            Log::Debug(std::string("GameServices: no settings asset \"") + GameServicesSettings::kResourcePath +
                       "\"; no leaderboards");
        }
    }
    return state;
}

}  // namespace

const std::vector<LeaderboardMetadata>& GameServicesSettings::leaderboards() {
    return State().leaderboards;
}

bool GameServicesSettings::LoadFromJson(std::string_view text) {
    std::optional<ordered_json> json = JsonHelpers::Parse(text);
    if (!json || !json->is_object() || !json->contains("leaderboards") || !(*json)["leaderboards"].is_array()) {
        Log::Error("GameServices: settings are not an object with a \"leaderboards\" list; kept the previous list");
        return false;
    }
    GameServicesFile file;
    JsonHelpers::OverwriteFromJson(*json, file);
    GameServicesState& state = *Engine::Current().GetOrAddService<GameServicesState>();
    state.loaded = true;
    state.leaderboards = Checked(std::move(file.leaderboards));
    return true;
}

void GameServicesSettings::SetLeaderboards(std::vector<LeaderboardMetadata> leaderboards) {
    GameServicesState& state = *Engine::Current().GetOrAddService<GameServicesState>();
    state.loaded = true;
    state.leaderboards = Checked(std::move(leaderboards));
}

// The pointer leads into the service's own list, so it must not be kept across LoadFromJson or
// SetLeaderboards, which replace that list.
const LeaderboardMetadata* GameServicesSettings::Find(std::string_view globalId) {
    for (const auto& entry : leaderboards())
        if (entry.globalId == globalId) return &entry;
    return nullptr;
}

}  // namespace engine
