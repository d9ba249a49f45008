/*
 * Keeps one manager alive, copies the global ids of the configured leaderboards into a list at
 * Start, and translates a global id into the id of the running platform's store. The translation
 * is static and asks the settings directly, so it needs neither the list nor a live manager.
 */
#include "kit/gdk/GDK_LeaderboardManager.h"

#include "kit/gdk/LiveInstance.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::RozoVuvOze {

GDK_LeaderboardManager* GDK_LeaderboardManager::Instance() {
    return LiveInstance<GDK_LeaderboardManager>::Get();
}

void GDK_LeaderboardManager::Awake() {
    if (!LiveInstance<GDK_LeaderboardManager>::Claim(this)) return;
}

void GDK_LeaderboardManager::Start() {
    ExtractGID();
}

void GDK_LeaderboardManager::OnDestroy() {
    LiveInstance<GDK_LeaderboardManager>::Release(this);
}

void GDK_LeaderboardManager::ExtractGID() {
    const auto& leaderboards = engine::GameServicesSettings::leaderboards();
    // Sizing with assign discards earlier contents, so a second call rebuilds the list instead of
    // appending duplicates.
    m_leaderboardGIDList.assign(leaderboards.size(), std::string());
    for (size_t i = 0; i < leaderboards.size(); ++i) m_leaderboardGIDList[i] = leaderboards[i].globalId;
}

std::string GDK_LeaderboardManager::GetPlatformLeaderboardID(std::string_view leaderboardGID) {
    const engine::LeaderboardMetadata* entry = engine::GameServicesSettings::Find(leaderboardGID);
    if (!entry) {
        Shared::SharedUtils::ShowWarning_GDK("No leaderboard with the global id \"" + std::string(leaderboardGID) +
                                             "\" in the game-services settings");
        return {};
    }
    // A missing store id breaks out to the global id below. On Android, an entry with only an iOS
    // id therefore returns its global id, not the iOS one.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            if (!entry->iosId.empty()) return entry->iosId;
            break;
        case engine::RuntimePlatform::Android:
            if (!entry->androidId.empty()) return entry->androidId;
            break;
        default:
            break;
    }
    return entry->globalId;
}

}  // namespace OrvikInteractive::RozoVuvOze
