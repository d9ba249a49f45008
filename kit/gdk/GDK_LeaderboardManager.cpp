#include "kit/gdk/GDK_LeaderboardManager.h"

#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
engine::Ref<GDK_LeaderboardManager>& LiveInstance() {
    static engine::PerEngine<engine::Ref<GDK_LeaderboardManager>> instance;
    return *instance;
}
}  // namespace

GDK_LeaderboardManager* GDK_LeaderboardManager::Instance() {
    return LiveInstance().get();
}

void GDK_LeaderboardManager::Awake() {
    GDK_LeaderboardManager* live = Instance();
    if (live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    LiveInstance().reset(this);
    engine::SceneManager::DontDestroyOnLoad(transform()->root()->gameObject());
}

void GDK_LeaderboardManager::Start() {
    ExtractGID();
}

void GDK_LeaderboardManager::OnDestroy() {
    if (Instance() == this) LiveInstance().reset();
}

void GDK_LeaderboardManager::ExtractGID() {
    const auto& leaderboards = engine::GameServicesSettings::leaderboards();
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
