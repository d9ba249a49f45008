#include "game/scenes/StartupScenes.h"

#include "game/scenes/DaySummary.h"
#include "game/scenes/SchoolSceneBuilder.h"
#include "game/scenes/StoreIcons.h"
#include "game/simulation/Detectore.h"
#include "game/simulation/GameManager.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "kit/crosspromo/OrvikAds.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_BackButton.h"
#include "kit/gdk/GDK_Initializer.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/KitScreens.h"
#include "kit/mediation/AdsManager.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace startup {

namespace kit = OrvikInteractive::RozoVuvOze;

namespace {
// Which teacher models are free, unlocked by the school day reached, or bought with class coins.
struct TeacherOffer {
    kit::ItemPurchaseTypes type;
    // A school day for LevelBased, a coin price for VirtualItem, unused for None; read it only
    // after checking type.
    int dayOrPrice;
    const char* info;
};
// Indexed by the traveller's position in the school. The numbers inside the info texts are typed
// by hand, so change them together with dayOrPrice.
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

// Shows other objects exactly while its own object is active: the director's HUD and the crosshair belong to
// the gameplay layer and must not show through the main menu.
class LayerCompanion : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> companions;
    void OnEnable() override {
        for (auto& c : companions)
            if (c) c->SetActive(true);
    }
    void OnDisable() override {
        for (auto& c : companions)
            if (c) c->SetActive(false);
    }
};
constexpr const char* kSchoolHud = "HUD";

// The coin store's goods: things a teacher buys for the classroom with the coins of the days taught.
const kit::KitScreens::StoreItem kStoreItems[] = {
    {"Chalk Box", "A box of fresh chalk", "classday.chalk", kit::CurrencyTypes::Coins, 200, nullptr},
    {"Gold Star Stickers", "Stickers for good answers", "classday.stars", kit::CurrencyTypes::Coins, 500, nullptr},
    {"Classroom Plant", "A plant for the windowsill", "classday.plant", kit::CurrencyTypes::Coins, 800, nullptr},
    {"Coffee Mug", "The staff room's best mug", "classday.mug", kit::CurrencyTypes::Coins, 1200, nullptr},
    {"Smart Board Pen", "Writes on any board", "classday.pen", kit::CurrencyTypes::Coins, 2500, nullptr},
};

// Keeps the preview camera in front of the teacher model in view: the models wait for the travel stage where
// their bodies settled, not all on one spot.
class PreviewFollow : public engine::Component {
public:
    static constexpr engine::Vector3 kOffset{-0.6f, 1.05f, 3.3f};  // from the feet, framing the whole figure
    std::vector<engine::Ref<engine::GameObject>> models;
    void LateUpdate() override {
        for (const auto& m : models)
            if (m && m->activeInHierarchy()) transform()->SetPosition(m->transform()->position() + kOffset);
    }
};

// A camera in front of the teacher models where they wait for the travel stage: the menu's teacher panel
// shows what it sees, and it renders only while that panel is open.
std::shared_ptr<engine::RenderTexture> AddTeacherPreview(const SchoolScene& school, engine::GameObject*& cameraObject) {
    cameraObject = nullptr;
    if (school.travellers.empty()) return nullptr;
    auto picture = std::make_shared<engine::RenderTexture>(512, 512);
    picture->name = "TeacherPreview";
    cameraObject = engine::GameObject::Create("TeacherPreviewCamera");
    const engine::Vector3 feet = school.travellers.front()->transform()->position();
    cameraObject->transform()->SetPosition(feet + PreviewFollow::kOffset);
    cameraObject->transform()->SetRotation(engine::Quat::Euler(4.0f, 180.0f, 0.0f));
    auto* follow = cameraObject->AddComponent<PreviewFollow>();
    for (engine::GameObject* traveller : school.travellers) follow->models.emplace_back(traveller);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->targetTexture = picture;
    camera->fieldOfView = 40.0f;
    camera->depth = -10.0f;
    cameraObject->SetActive(false);
    return picture;
}

// The player-facing name of a teacher model; the scene's objects carry the stage they belong to.
std::string TeacherName(const SchoolScene& school, size_t index) {
    if (index < school.layout.teachers.size()) return school.layout.teachers[index].name;
    return school.travellers[index]->name;
}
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
        p.PlayerName = TeacherName(school, i);
        const TeacherOffer& offer = kOffers[std::min(i, std::size(kOffers) - 1)];
        p.PurchaseType = offer.type;
        p.PlayerInfo = offer.info;
        if (offer.type == kit::ItemPurchaseTypes::LevelBased) p.LevelRequired = offer.dayOrPrice;
        if (offer.type == kit::ItemPurchaseTypes::VirtualItem) p.VirtualItemPrice = offer.dayOrPrice;
        menuOptions.players.push_back(p);
    }
    engine::GameObject* previewCamera = nullptr;
    menuOptions.playerPreview = AddTeacherPreview(school, previewCamera);
    auto menu = kit::KitScreens::AddMainMenuLayer(menuOptions);
    if (previewCamera && menu.playerSelection.root)
        menu.playerSelection.root->AddComponent<LayerCompanion>()->companions.emplace_back(previewCamera);
    if (!kit::GDK_StoreManager::Instance()) {
        std::vector<kit::KitScreens::StoreItem> items(std::begin(kStoreItems), std::end(kStoreItems));
        for (kit::KitScreens::StoreItem& item : items) item.Icon = StoreIcons::For(item.Identifier);
        kit::KitScreens::AddStore(items);
    }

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
    if (game.winSummary && game.frame->GameWinDialogue) {
        auto* summary = game.frame->GameWinDialogue->AddComponent<DaySummary>();
        summary->text = game.winSummary;
        summary->director = school.director;
        summary->frame = game.frame;
    }

    auto* companion = game.root->AddComponent<LayerCompanion>();
    engine::GameObject* crosshairCanvas =
        school.crosshair ? school.crosshair->transform()->parent()->gameObject() : nullptr;
    for (engine::GameObject* go : {engine::GameObject::Find(kSchoolHud), crosshairCanvas}) {
        if (!go) continue;
        go->SetActive(game.root->activeSelf());
        companion->companions.emplace_back(go);
    }
    kit::GDK_InterfaceController* layers = kit::KitScreens::AddInterfaceController(menu.root, game.root);
    auto* back = layers->gameObject()->AddComponent<kit::GDK_BackButton>();
    back->menu = menu.menu;
    back->playerSelection = menu.playerSelection.root;
    back->frame = game.frame;
}

}  // namespace startup
