// The main-menu layer of KitScreens.
#include "kit/gdk/GDK_Demo.h"
#include "kit/gdk/GDK_StoreManager.h"
#include "kit/gdk/KitScreens.h"
#include "kit/gdk/KitWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AlertDialogs.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::Vector2;

namespace {

// As fractions of the parent, with y growing upwards: offsets from the bottom left are positive,
// those from the top and right edges negative.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr Vector2 kSmallButton{200.0f, 56.0f};

// Listeners are named by their component and operation, so a screen can take its own off again.
template <class T>
void OnClick(engine::Button* button, T* target, void (T::*member)()) {
    // T is deduced from both the target and the member, so the two must name exactly the same
    // class. A function inherited from a base would give two different types and not compile.
    button->onClick.AddListener(target, member);
}

}  // namespace

// Builds the layer under one canvas: the menu component first, then the title, counters and
// buttons, then the settings and exit panels, and last the teacher panel if there are players. The
// menu component receives the labels and panels it works on, and the struct returns the widgets
// the caller may want to bind.
KitScreens::MainMenuLayer KitScreens::AddMainMenuLayer(const MainMenuOptions& options) {
    MainMenuLayer out;
    engine::Canvas* canvas = engine::UI::CreateCanvas("MainMenu");
    canvas->sortingOrder = kLayerSortingOrder;
    out.root = canvas->gameObject();
    // Off before the menu component is added, since its labels and panels are assigned only
    // further down.
    out.root->SetActive(false);
    auto* root = canvas->GetComponent<engine::RectTransform>();
    GDK_MainMenu* menu = out.menu = out.root->AddComponent<GDK_MainMenu>();
    menu->ShareMessage = options.shareMessage;
    menu->EnableIconAd = options.enableIconAd;
    menu->EnableVideoAd = options.enableVideoAd;

    // Made first and only partly opaque, so the scene behind the menu stays visible.
    KitWidgets::Backdrop("Backdrop", root, {0.05f, 0.08f, 0.14f, 0.55f});
    engine::Text* title = KitWidgets::Label("Title", root, options.title, kTop, {0.0f, -110.0f}, {900.0f, 120.0f}, 84);
    title->fontStyle = engine::FontStyle::Bold;
    menu->dayText = KitWidgets::Label("Day", root, "", kTopLeft, {170.0f, -50.0f}, {300.0f, 56.0f}, 34);
    KitWidgets::Label("Coins Caption", root, "Coins", kTopRight, {-250.0f, -50.0f}, {140.0f, 56.0f}, 30);
    menu->cashText = KitWidgets::Label("Coins", root, "", kTopRight, {-110.0f, -50.0f}, {160.0f, 56.0f}, 34);

    // The centre block is one wide button over two rows of pairs. Each pair sits 130 either side
    // of the centre and is 240 wide, which leaves a gap of 20; the rows are 80 apart and 64 high,
    // which leaves 16.
    out.play = KitWidgets::LabelledButton("Play", root, "Start Day", kCentre, {0.0f, 40.0f}, {320.0f, 90.0f}, 40);
    OnClick(out.play, menu, &GDK_MainMenu::PlayGame);
    // Bound to the menu's own operation in every case. With players to choose from, a second
    // listener that opens the panel is added at the end of this method.
    out.players = KitWidgets::LabelledButton("Teachers", root, "Teachers", kCentre, {-130.0f, -70.0f}, {240.0f, 64.0f});
    OnClick(out.players, menu, &GDK_MainMenu::PlayerSelection);
    out.store = KitWidgets::LabelledButton("Store", root, "Store", kCentre, {130.0f, -70.0f}, {240.0f, 64.0f});
    // The store is looked up at each press, not captured here, because it is built separately and
    // may be made after this layer or not at all. Without one, the press only logs a warning. A
    // lambda has no member function to name it, so it is added under the menu and a number,
    // different for each lambda here.
    out.store->onClick.AddListener(menu, 1, [] {
        if (GDK_StoreManager* store = GDK_StoreManager::Instance())
            store->OpenStore(false);
        else
            engine::Log::Warning(GDK_Demo::kNoStore);
    });
    out.settingsButton =
        KitWidgets::LabelledButton("Settings", root, "Settings", kCentre, {-130.0f, -150.0f}, {240.0f, 64.0f});
    OnClick(out.settingsButton, menu, &GDK_MainMenu::OpenSettingsScreen);
    out.exit = KitWidgets::LabelledButton("Exit", root, "Exit", kCentre, {130.0f, -150.0f}, {240.0f, 64.0f});
    OnClick(out.exit, menu, &GDK_MainMenu::OpenExitScreen);

    // The row of store and sharing links along the bottom; the social links down the right edge.
    const char* captions[] = {"Share", "Rate", "More Games", "Privacy", "Reset"};
    // Pointers to the struct's fields, matched to the captions by index, let one loop create all
    // five buttons. A new link needs an entry at the same place in both arrays and a higher loop
    // bound.
    engine::Button** buttons[] = {&out.share, &out.rate, &out.moreGames, &out.privacy, &out.reset};
    // Centres fall at 130, 345, 560, 775 and 990 from the left. At 200 wide that leaves 15 between
    // buttons, and the row ends at 1090 of the 1280 units.
    for (int i = 0; i < 5; ++i)
        *buttons[i] = KitWidgets::LabelledButton(captions[i], root, captions[i], kBottomLeft,
                                                 {130.0f + 215.0f * static_cast<float>(i), 50.0f}, kSmallButton, 24);
    OnClick(out.share, menu, &GDK_MainMenu::ShareGame);
    OnClick(out.rate, menu, &GDK_MainMenu::RateGame);
    OnClick(out.moreGames, menu, &GDK_MainMenu::OpenMoreGames);
    OnClick(out.privacy, menu, &GDK_MainMenu::PrivacyDialogue);
    // Progress is wiped only after the player confirms: one stray tap must not cost every day played.
    out.reset->onClick.AddListener(menu, 2, [menu] {
        // Called for the press itself, before the question is asked, because ResetGame does not
        // run if the player cancels.
        menu->ButtonPressed();
        engine::AlertDialogs::Show(
            kResetTitle, kResetMessage, {kResetConfirm, kResetCancel},
            [menu](const engine::AlertResult& result) {
                // The answer is recognised by its caption, so the button list and this test must
                // use the same constant. Cancel, or any other result, leaves the progress alone.
                if (result.buttonCaption == kResetConfirm) menu->ResetGame();
            },
            menu);
    });
    const char* socials[] = {"Facebook", "YouTube", "Instagram"};
    engine::Button** socialButtons[] = {&out.facebook, &out.youtube, &out.instagram};
    // The column runs down from 40 above the middle of the right edge: y is 40, then -35, then
    // -110. Buttons 56 high leave 19 between them, and their right side stays 20 from the edge.
    for (int i = 0; i < 3; ++i)
        *socialButtons[i] =
            KitWidgets::LabelledButton(socials[i], root, socials[i], kRight,
                                       {-100.0f, 40.0f - 75.0f * static_cast<float>(i)}, {160.0f, 56.0f}, 22);
    OnClick(out.facebook, menu, &GDK_MainMenu::Facebook);
    OnClick(out.youtube, menu, &GDK_MainMenu::Youtube);
    OnClick(out.instagram, menu, &GDK_MainMenu::Instagram);

    // Settings panel.
    engine::RectTransform* settings =
        KitWidgets::Panel("SettingsScreen", root, kCentre, {0.0f, 0.0f}, {640.0f, 420.0f});
    out.settingsPanel = settings->gameObject();
    KitWidgets::Label("Title", settings, "Settings", kTop, {0.0f, -50.0f}, {500.0f, 60.0f}, 40);
    KitWidgets::Label("Music Caption", settings, "Music", kCentre, {-220.0f, 60.0f}, {140.0f, 40.0f}, 28);
    // Spans -130 to 250 from the panel's centre. The caption ends at -150, and the panel's own
    // edge is at 320.
    out.musicSlider = KitWidgets::VolumeSlider("MusicSlider", settings, kCentre, {60.0f, 60.0f}, {380.0f, 36.0f});
    KitWidgets::Label("Sound Caption", settings, "Sound", kCentre, {-220.0f, -20.0f}, {140.0f, 40.0f}, 28);
    out.sfxSlider = KitWidgets::VolumeSlider("SFXSlider", settings, kCentre, {60.0f, -20.0f}, {380.0f, 36.0f});
    out.saveSettings = KitWidgets::LabelledButton("Save", settings, "Save", kCentre, {-130.0f, -140.0f});
    out.discardSettings = KitWidgets::LabelledButton("Discard", settings, "Discard", kCentre, {130.0f, -140.0f});
    // Added while the layer's root is still off, so the component can get its sliders in the next
    // lines before it comes to life. Save and Discard are bound to this component, not to the
    // menu.
    out.settings = out.settingsPanel->AddComponent<GDK_GameSettings>();
    out.settings->MusicSlider = out.musicSlider;
    out.settings->SFXSlider = out.sfxSlider;
    OnClick(out.saveSettings, out.settings, &GDK_GameSettings::SaveSettings);
    OnClick(out.discardSettings, out.settings, &GDK_GameSettings::DiscardSettings);
    out.settingsPanel->SetActive(false);
    // The menu holds the panel so that its settings operation has something to open.
    menu->SettingsScreen = out.settingsPanel;

    // Exit panel.
    engine::RectTransform* exitPanel = KitWidgets::Panel("ExitScreen", root, kCentre, {0.0f, 0.0f}, {560.0f, 260.0f});
    out.exitPanel = exitPanel->gameObject();
    KitWidgets::Label("Question", exitPanel, "Leave the school for today?", kCentre, {0.0f, 50.0f}, {500.0f, 60.0f},
                      32);
    out.exitYes = KitWidgets::LabelledButton("Yes", exitPanel, "Quit", kCentre, {-130.0f, -60.0f});
    out.exitNo = KitWidgets::LabelledButton("No", exitPanel, "Stay", kCentre, {130.0f, -60.0f});
    // Quitting takes two presses: the Exit button on the menu only opens this panel, and the game
    // is left from here.
    OnClick(out.exitYes, menu, &GDK_MainMenu::ExitGame);
    OnClick(out.exitNo, menu, &GDK_MainMenu::CloseExitScreen);
    out.exitPanel->SetActive(false);
    menu->ExitScreen = out.exitPanel;

    // The vector is passed by value, so the panel gets its own copy and the caller's options stay
    // as they were. With no players, the struct keeps its null pointers; check the root before
    // using them.
    if (!options.players.empty()) {
        out.playerSelection = AddPlayerSelection(root, options.players);
        engine::Ref<engine::GameObject> panel = out.playerSelection.root;
        // The second listener on the Teachers button. It shows the panel itself, because the menu
        // component is given no pointer to it here. The reference is tested at the press, in case
        // the panel is gone by then.
        out.players->onClick.AddListener(menu, 3, [panel] {
            if (panel) panel->SetActive(true);
        });
    }
    return out;
}

}  // namespace OrvikInteractive::RozoVuvOze
