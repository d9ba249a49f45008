#pragma once
// KitScreens builds the kit's screens into the scene being built, for the scene builders of the game: the
// splash and loading screens, the main-menu layer (day, coins, play, settings with volume sliders, exit
// panel, share, rate, more games, social links, privacy dialog, reset, and the player selection and store
// buttons), the gameplay layer (HUD, 3-2-1-GO counter, pause, win and lose dialogs with the reward, revive
// offer), the interface controller that switches the two layers, the player-selection panel and the coin
// store. Each builder returns the components and widgets it made, so the caller can set the gameplay values
// (delays, rewards, players, the director) and bind what the kit leaves to the scene.
//
// Both layers are made inactive: the interface controller shows the right one when it comes to life, so
// set the frame's fields before the build closes or before activating a layer by hand. Every screen is an
// overlay canvas laid out for 1280 × 720 that scales with the screen.
#include <memory>
#include <string>
#include <vector>

#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_GameSettings.h"
#include "kit/gdk/GDK_InterfaceController.h"
#include "kit/gdk/GDK_LoadingScreen.h"
#include "kit/gdk/GDK_MainMenu.h"
#include "kit/gdk/GDK_PlayerSelection.h"
#include "kit/gdk/GDK_SplashScreen.h"
#include "kit/gdk/GDK_StoreManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class KitScreens {
public:
    // Sorting orders: layers under the store, the store under the fader (Canvas::kCoverSortingOrder). The
    // gameplay layer's dialogs dim everything of the game's own interface (HUD, crosshair, touch controls: 10
    // and less).
    static constexpr int kLayerSortingOrder = 10;
    static constexpr int kGamePlaySortingOrder = 20;
    static constexpr int kStoreSortingOrder = 100;

    static constexpr const char* kResetTitle = "Reset Progress";
    static constexpr const char* kResetMessage = "All days, coins and unlocked teachers will be lost. Reset?";
    static constexpr const char* kResetConfirm = "Reset";
    static constexpr const char* kResetCancel = "Cancel";

    struct Splash {
        GDK_SplashScreen* screen = nullptr;
        engine::Canvas* canvas = nullptr;
        engine::Text* title = nullptr;
    };
    // The splash scene's content: the game's name on a backdrop and the splash driver.
    static Splash AddSplashScreen(const std::string& title, const std::string& subtitle, float waitSeconds = 3.0f);

    struct Loading {
        GDK_LoadingScreen* screen = nullptr;
        engine::Canvas* canvas = nullptr;
        engine::GameObject* bar = nullptr;
        engine::Image* barFill = nullptr;
        engine::GameObject* icon = nullptr;
    };
    // The loading scene's content: a bar and an icon indicator (the type picks the one shown).
    static Loading AddLoadingScreen(LoadingTypes type = LoadingTypes::Bar, float delaySeconds = 3.0f);

    struct PlayerSelectionPanel {
        engine::GameObject* root = nullptr;  // hidden until shown
        GDK_PlayerSelection* selection = nullptr;
        engine::Button *next = nullptr, *previous = nullptr, *select = nullptr, *purchase = nullptr, *back = nullptr;
        engine::RawImage* model = nullptr;  // the viewed teacher, from the preview picture
    };

    struct MainMenuOptions {
        std::string title = "Classday";
        std::string shareMessage;
        bool enableIconAd = true;
        bool enableVideoAd = true;
        // The teacher models to choose from; none: the player-selection button only clicks.
        std::vector<GDK_PlayerSelection::PlayerAttributes> players;
        // What a camera on the viewed model renders, shown between the browse arrows; may be null.
        std::shared_ptr<engine::Texture> playerPreview;
    };
    struct MainMenuLayer {
        engine::GameObject* root = nullptr;
        GDK_MainMenu* menu = nullptr;
        GDK_GameSettings* settings = nullptr;
        engine::GameObject* settingsPanel = nullptr;
        engine::GameObject* exitPanel = nullptr;
        engine::Slider *musicSlider = nullptr, *sfxSlider = nullptr;
        engine::Button *play = nullptr, *players = nullptr, *store = nullptr, *settingsButton = nullptr,
                       *share = nullptr, *rate = nullptr, *moreGames = nullptr, *facebook = nullptr, *youtube = nullptr,
                       *instagram = nullptr, *privacy = nullptr, *reset = nullptr, *exit = nullptr,
                       *saveSettings = nullptr, *discardSettings = nullptr, *exitYes = nullptr, *exitNo = nullptr;
        PlayerSelectionPanel playerSelection;  // root null without players
    };
    static MainMenuLayer AddMainMenuLayer(const MainMenuOptions& options);

    struct GamePlayLayer {
        engine::GameObject* root = nullptr;
        GDK_GamePlay* frame = nullptr;
        engine::Button *pause = nullptr, *resume = nullptr, *pauseMenu = nullptr, *winMenu = nullptr,
                       *winNext = nullptr, *looseRetry = nullptr, *looseMenu = nullptr, *revive = nullptr,
                       *exitYes = nullptr, *exitNo = nullptr;
        engine::Text* winSummary = nullptr;  // empty; the game tells what the day earned
    };
    // The gameplay layer with its frame wired to every widget; the revive button's action is the caller's.
    static GamePlayLayer AddGamePlayLayer();

    static GDK_InterfaceController* AddInterfaceController(engine::GameObject* mainMenu, engine::GameObject* gamePlay);

    // A player-selection panel under `parent`, hidden; its back button hides it again. The menu puts it on a
    // canvas of its own at the store's sorting order, over the house ads.
    static PlayerSelectionPanel AddPlayerSelection(engine::RectTransform* parent,
                                                   std::vector<GDK_PlayerSelection::PlayerAttributes> players,
                                                   std::shared_ptr<engine::Texture> preview = nullptr);

    struct StoreItem {
        std::string Name;
        std::string Description;
        std::string Identifier;
        CurrencyTypes Currency = CurrencyTypes::Coins;
        int Price = 0;
        std::shared_ptr<engine::Sprite> Icon;
    };
    // The run-wide coin store on a canvas of its own. When a store is already live the new one removes
    // itself at the end of the frame: use GDK_StoreManager::Instance().
    static GDK_StoreManager* AddStore(const std::vector<StoreItem>& items);
};

}  // namespace OrvikInteractive::RozoVuvOze
