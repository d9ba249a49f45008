#pragma once
// GDK_LeaderboardManager holds the game's leaderboard settings and lists the leaderboards configured in the
// native services' game-services settings (ExtractGID, run once when the manager starts). The game has no
// leaderboard service to report to, so the score and display operations do nothing and no leaderboard is
// ever created. It lives for the whole run: the first instance becomes Instance() and survives scene loads,
// any later copy removes itself in Awake.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/GameServicesSettings.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_LeaderboardManager : public engine::Component {
public:
    // The period a leaderboard query covers.
    enum class eLeaderboardTimeScope { TODAY = 0, WEEK = 1, ALL_TIME = 2 };

    // The live manager, or null.
    static GDK_LeaderboardManager* Instance();

    eLeaderboardTimeScope TimeScope = eLeaderboardTimeScope::ALL_TIME;
    int MaxResults = 20;
    std::vector<std::string> m_leaderboardGIDList;
    std::string m_curLeaderboardGID;
    const engine::LeaderboardMetadata* m_curLeaderboard = nullptr;

    // m_leaderboardGIDList = the global identifiers of the configured leaderboards, in their order.
    void ExtractGID();
    // The identifier the store of the platform the game runs on knows the leaderboard by: the iOS id on
    // iPhone, the Android id on Android, the global id elsewhere or when that store's id is not set. Empty
    // (logged) for a global id that is not configured.
    static std::string GetPlatformLeaderboardID(std::string_view leaderboardGID);

    void StartLeaderboard() {}
    void AuthenticateUser() {}
    void ReportScoreWithGlobalID(int64_t Score) {}
    void OpenLeaderboard() {}
    void UpdateLeaderboardScore(int64_t Score) {}
    // No leaderboard service: always null.
    const engine::LeaderboardMetadata* CreateLeaderboardWithGlobalID(std::string_view leaderboardGID) {
        return nullptr;
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace OrvikInteractive::RozoVuvOze
