#include "game/scenes/StartupScenes.h"

#include "game/scenes/SchoolSceneBuilder.h"
#include "game/simulation/GameManager.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "kit/crosspromo/OrvikAds.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_Initializer.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/KitScreens.h"
#include "kit/mediation/AdsManager.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/SceneManager.h"

namespace startup {

namespace kit = OrvikInteractive::RozoVuvOze;

namespace {
// Which teacher models are free, unlocked by the school day reached, or bought with class coins.
struct TeacherOffer {
    kit::ItemPurchaseTypes type;
    int dayOrPrice;
    const char* info;
};
constexpr TeacherOffer kOffers[] = {
    {kit::ItemPurchaseTypes::None, 0, ""},
    {kit::ItemPurchaseTypes::LevelBased, 3, "Teach until day 3 to unlock"},
    {kit::ItemPurchaseTypes::VirtualItem, 1500, "Buy with 1500 coins earned in class"},
};

void BuildSplash(engine::Scene&) {
    // The run-wide audio controller comes first: the splash screen plays its chime as it starts.
    if (!OrvikInteractive::RozoVuvOze::GDK_SFXController::Instance())
        OrvikInteractive::RozoVuvOze::GDK_SFXController::Create();
    kit::KitScreens::AddSplashScreen(kGameTitle, kGameSubtitle, 3.0f);
    engine::GameObject::Create("GDK_Initializer")->AddComponent<kit::GDK_Initializer>();
    // First use of the bridge: the run-wide fader and mediation objects.
    GameManager::Instance();
}

void BuildLoading(engine::Scene&) {
    kit::KitScreens::AddLoadingScreen(kit::LoadingTypes::Bar, 3.0f);
}

// Shows another object exactly while its own object is active: the director's HUD belongs to the gameplay
// layer and must not show through the main menu.
class LayerCompanion : public engine::Component {
public:
    engine::Ref<engine::GameObject> companion;
    void OnEnable() override {
        if (companion) companion->SetActive(true);
    }
    void OnDisable() override {
        if (companion) companion->SetActive(false);
    }
};
constexpr const char* kSchoolHud = "HUD";
}  // namespace

void InstallKitServices() {
    // The templates are the engine's, so each engine installs them.
    static engine::PerEngine<bool> installed{false};
    if (installed) return;
    installed = true;
    OrvikInteractive::OrvikAds::OrvikAds::Register();
    kit::GDK_AdsBridge::Install<OrvikInteractive::Tandrel::AdsManager, OrvikInteractive::Tandrel::Tandrel>();
}

void RegisterStartupScenes() {
    engine::SceneManager::RegisterScene(kSplashScene, BuildSplash, static_cast<int>(kit::Scenes::SplashScreen));
    engine::SceneManager::RegisterScene(kLoadingScene, BuildLoading, static_cast<int>(kit::Scenes::LoadingScreen));
}

void AddKitLayers(const SchoolScene& school) {
    kit::KitScreens::MainMenuOptions menuOptions;
    menuOptions.title = kGameTitle;
    menuOptions.shareMessage = kShareMessage;
    for (size_t i = 0; i < school.travellers.size(); ++i) {
        kit::GDK_PlayerSelection::PlayerAttributes p;
        p.PlayerObject = school.travellers[i];
        p.PlayerName = school.travellers[i]->name;
        const TeacherOffer& offer = kOffers[std::min(i, std::size(kOffers) - 1)];
        p.PurchaseType = offer.type;
        p.PlayerInfo = offer.info;
        if (offer.type == kit::ItemPurchaseTypes::LevelBased) p.LevelRequired = offer.dayOrPrice;
        if (offer.type == kit::ItemPurchaseTypes::VirtualItem) p.VirtualItemPrice = offer.dayOrPrice;
        menuOptions.players.push_back(p);
    }
    auto menu = kit::KitScreens::AddMainMenuLayer(menuOptions);

    auto game = kit::KitScreens::AddGamePlayLayer();
    game.frame->tsm = school.director;
    for (engine::GameObject* traveller : school.travellers) game.frame->Players.push_back({traveller});
    game.frame->DeactivateOnStart = false;
    game.frame->EnableStartCounter = true;
    game.frame->EnableSceneReload = true;
    game.frame->EnableRewardSystem = true;
    game.frame->GameReward.BaseAmount = kWinRewardBase;
    game.frame->GameWinDelay = 2.0f;
    game.frame->GameLooseDelay = 2.0f;
    game.frame->RateCounter = 3;

    if (engine::GameObject* hud = engine::GameObject::Find(kSchoolHud)) {
        hud->SetActive(game.root->activeSelf());
        game.root->AddComponent<LayerCompanion>()->companion = hud;
    }
    kit::KitScreens::AddInterfaceController(menu.root, game.root);
}

}  // namespace startup
