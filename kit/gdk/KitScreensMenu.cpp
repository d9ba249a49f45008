// The main-menu layer of KitScreens.
#include "kit/gdk/GDK_Demo.h"
#include "kit/gdk/GDK_StoreManager.h"
#include "kit/gdk/KitScreens.h"
#include "kit/gdk/KitWidgets.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AlertDialogs.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::Vector2;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr Vector2 kWideButton{220.0f, 60.0f};
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};

// Listeners are named by their component and operation, so a screen can take its own off again.
template <class T>
void OnClick(engine::Button* button, T* target, void (T::*member)()) {
    // T is deduced from both the target and the member, so the two must name exactly the same
    // class. A function inherited from a base would give two different types and not compile.
    button->onClick.AddListener(target, member);
}

// Where the menu's parts go. The house ads keep fixed places (the icon at the upper left, the video at the
// right edge in landscape and above the bottom edge in portrait, the banners along the bottom), and the menu
// is laid out around them: nothing that can be pressed sits under an ad. Positions are from the canvas's
// centre unless an anchor says otherwise; the canvas is at least 1280 × 720 (720 × 1280 in portrait).
struct MenuPlaces {
    Vector2 title, play, teachers, store, settings, exit;
    Vector2 smallButton, linkButton;
    std::vector<Vector2> small;    // Share, Rate, More Games, Privacy, Reset
    std::vector<Vector2> socials;  // Facebook, YouTube, Instagram
    Vector2 socialAnchor;
    Vector2 panelCentre;
    Vector2 settingsSize;
};

MenuPlaces LandscapePlaces() {
    MenuPlaces p;
    // The column between the icon ad (up to x = 174) and the video ad (from x = 856).
    const float x = -125.0f;
    p.title = {x, -95.0f};
    p.play = {x, 115.0f};
    p.teachers = {x - 115.0f, 25.0f};
    p.store = {x + 115.0f, 25.0f};
    p.settings = {x - 115.0f, -50.0f};
    p.exit = {x + 115.0f, -50.0f};
    // Share, Rate and More Games in one row; Privacy, Reset and the social links in the row under it.
    p.smallButton = {200.0f, 52.0f};
    p.linkButton = {140.0f, 52.0f};
    for (int i = 0; i < 3; ++i) p.small.push_back({x + 212.0f * static_cast<float>(i - 1), -130.0f});
    for (int i = 0; i < 2; ++i) p.small.push_back({x - 35.0f + 150.0f * static_cast<float>(i - 2), -200.0f});
    p.socialAnchor = kCentre;
    for (int i = 0; i < 3; ++i) p.socials.push_back({x - 35.0f + 150.0f * static_cast<float>(i), -200.0f});
    p.panelCentre = {x, 20.0f};
    p.settingsSize = {620.0f, 400.0f};
    return p;
}

MenuPlaces PortraitPlaces() {
    MenuPlaces p;
    // The column between the icon ad (down to 398 from the top) and the video ad (from 464 above the bottom).
    p.title = {0.0f, -130.0f};
    p.play = {0.0f, 200.0f};
    p.teachers = {-120.0f, 105.0f};
    p.store = {120.0f, 105.0f};
    p.settings = {-120.0f, 30.0f};
    p.exit = {120.0f, 30.0f};
    p.smallButton = {200.0f, 52.0f};
    p.linkButton = p.smallButton;
    for (int i = 0; i < 3; ++i) p.small.push_back({212.0f * static_cast<float>(i - 1), -40.0f});
    for (int i = 0; i < 2; ++i) p.small.push_back({212.0f * (static_cast<float>(i) - 0.5f), -100.0f});
    // Beside the icon ad, down the right edge.
    p.socialAnchor = kTopRight;
    for (int i = 0; i < 3; ++i) p.socials.push_back({-110.0f, -220.0f - 70.0f * static_cast<float>(i)});
    p.panelCentre = {0.0f, 60.0f};
    p.settingsSize = {640.0f, 380.0f};
    return p;
}

}  // namespace

KitScreens::MainMenuLayer KitScreens::AddMainMenuLayer(const MainMenuOptions& options) {
    MainMenuLayer out;
    engine::Canvas* canvas = engine::UI::CreateCanvas("MainMenu");
    canvas->sortingOrder = kLayerSortingOrder;
    out.root = canvas->gameObject();
    out.root->SetActive(false);
    auto* root = canvas->GetComponent<engine::RectTransform>();
    GDK_MainMenu* menu = out.menu = out.root->AddComponent<GDK_MainMenu>();
    menu->ShareMessage = options.shareMessage;
    menu->EnableIconAd = options.enableIconAd;
    menu->EnableVideoAd = options.enableVideoAd;
    const bool portrait = Shared::SharedUtils::GameOrientation() == Shared::Orientation::Portrait;
    const MenuPlaces places = portrait ? PortraitPlaces() : LandscapePlaces();

    KitWidgets::Backdrop("Backdrop", root, {0.05f, 0.08f, 0.14f, 0.55f});
    engine::Text* title = KitWidgets::Label("Title", root, options.title, kTop, places.title, {460.0f, 100.0f}, 84);
    title->fontStyle = engine::FontStyle::Bold;
    KitWidgets::Plate("Day Plate", root, kTopLeft, {130.0f, -45.0f}, {200.0f, 56.0f});
    KitWidgets::Plate("Coins Plate", root, kTopRight, {-160.0f, -45.0f}, {270.0f, 56.0f});
    menu->dayText = KitWidgets::Label("Day", root, "", kTopLeft, {130.0f, -45.0f}, {220.0f, 56.0f}, 34);
    KitWidgets::Label("Coins Caption", root, "Coins", kTopRight, {-230.0f, -45.0f}, {120.0f, 56.0f}, 30);
    menu->cashText = KitWidgets::Label("Coins", root, "", kTopRight, {-100.0f, -45.0f}, {140.0f, 56.0f}, 34);

    out.play = KitWidgets::LabelledButton("Play", root, "Start Day", kCentre, places.play, {320.0f, 86.0f}, 40);
    OnClick(out.play, menu, &GDK_MainMenu::PlayGame);
    out.players = KitWidgets::LabelledButton("Teachers", root, "Teachers", kCentre, places.teachers, kWideButton);
    OnClick(out.players, menu, &GDK_MainMenu::PlayerSelection);
    out.store = KitWidgets::LabelledButton("Store", root, "Store", kCentre, places.store, kWideButton);
    out.store->onClick.AddListener(menu, 1, [] {
        if (GDK_StoreManager* store = GDK_StoreManager::Instance())
            store->OpenStore(false);
        else
            engine::Log::Warning(GDK_Demo::kNoStore);
    });
    out.settingsButton =
        KitWidgets::LabelledButton("Settings", root, "Settings", kCentre, places.settings, kWideButton);
    OnClick(out.settingsButton, menu, &GDK_MainMenu::OpenSettingsScreen);
    out.exit = KitWidgets::LabelledButton("Exit", root, "Exit", kCentre, places.exit, kWideButton);
    OnClick(out.exit, menu, &GDK_MainMenu::OpenExitScreen);

    // The store and sharing links, then the social links.
    const char* captions[] = {"Share", "Rate", "More Games", "Privacy", "Reset"};
    engine::Button** buttons[] = {&out.share, &out.rate, &out.moreGames, &out.privacy, &out.reset};
    for (int i = 0; i < 5; ++i)
        *buttons[i] = KitWidgets::LabelledButton(captions[i], root, captions[i], kCentre, places.small[i],
                                                 i < 3 ? places.smallButton : places.linkButton, 22);
    OnClick(out.share, menu, &GDK_MainMenu::ShareGame);
    OnClick(out.rate, menu, &GDK_MainMenu::RateGame);
    OnClick(out.moreGames, menu, &GDK_MainMenu::OpenMoreGames);
    OnClick(out.privacy, menu, &GDK_MainMenu::PrivacyDialogue);
    // Progress is wiped only after the player confirms: one stray tap must not cost every day played.
    out.reset->onClick.AddListener(menu, 2, [menu] {
        menu->ButtonPressed();
        engine::AlertDialogs::Show(
            kResetTitle, kResetMessage, {kResetConfirm, kResetCancel},
            [menu](const engine::AlertResult& result) {
                if (result.buttonCaption == kResetConfirm) menu->ResetGame();
            },
            menu);
    });
    const char* socials[] = {"Facebook", "YouTube", "Instagram"};
    engine::Button** socialButtons[] = {&out.facebook, &out.youtube, &out.instagram};
    for (int i = 0; i < 3; ++i)
        *socialButtons[i] = KitWidgets::LabelledButton(socials[i], root, socials[i], places.socialAnchor,
                                                       places.socials[i], places.linkButton, 22);
    OnClick(out.facebook, menu, &GDK_MainMenu::Facebook);
    OnClick(out.youtube, menu, &GDK_MainMenu::Youtube);
    OnClick(out.instagram, menu, &GDK_MainMenu::Instagram);

    // Settings panel.
    // Each panel dims the menu behind it and takes its clicks, so only the panel's own buttons answer.
    engine::RectTransform* settingsShade = KitWidgets::Backdrop("SettingsScreen", root, kShade);
    out.settingsPanel = settingsShade->gameObject();
    engine::RectTransform* settings =
        KitWidgets::Panel("Panel", settingsShade, kCentre, places.panelCentre, places.settingsSize);
    KitWidgets::Label("Title", settings, "Settings", kTop, {0.0f, -50.0f}, {500.0f, 60.0f}, 40);
    KitWidgets::Label("Music Caption", settings, "Music", kCentre, {-220.0f, 60.0f}, {140.0f, 40.0f}, 28);
    out.musicSlider = KitWidgets::VolumeSlider("MusicSlider", settings, kCentre, {60.0f, 60.0f}, {380.0f, 36.0f});
    KitWidgets::Label("Sound Caption", settings, "Sound", kCentre, {-220.0f, -20.0f}, {140.0f, 40.0f}, 28);
    out.sfxSlider = KitWidgets::VolumeSlider("SFXSlider", settings, kCentre, {60.0f, -20.0f}, {380.0f, 36.0f});
    out.saveSettings = KitWidgets::LabelledButton("Save", settings, "Save", kCentre, {-130.0f, -140.0f});
    out.discardSettings = KitWidgets::LabelledButton("Discard", settings, "Discard", kCentre, {130.0f, -140.0f});
    out.settings = out.settingsPanel->AddComponent<GDK_GameSettings>();
    out.settings->MusicSlider = out.musicSlider;
    out.settings->SFXSlider = out.sfxSlider;
    OnClick(out.saveSettings, out.settings, &GDK_GameSettings::SaveSettings);
    OnClick(out.discardSettings, out.settings, &GDK_GameSettings::DiscardSettings);
    out.settingsPanel->SetActive(false);
    menu->SettingsScreen = out.settingsPanel;

    // Exit panel.
    engine::RectTransform* exitShade = KitWidgets::Backdrop("ExitScreen", root, kShade);
    out.exitPanel = exitShade->gameObject();
    engine::RectTransform* exitPanel =
        KitWidgets::Panel("Panel", exitShade, kCentre, places.panelCentre, {560.0f, 260.0f});
    KitWidgets::Label("Question", exitPanel, "Leave the school for today?", kCentre, {0.0f, 50.0f}, {500.0f, 60.0f},
                      32);
    out.exitYes = KitWidgets::LabelledButton("Yes", exitPanel, "Quit", kCentre, {-130.0f, -60.0f});
    out.exitNo = KitWidgets::LabelledButton("No", exitPanel, "Stay", kCentre, {130.0f, -60.0f});
    OnClick(out.exitYes, menu, &GDK_MainMenu::ExitGame);
    OnClick(out.exitNo, menu, &GDK_MainMenu::CloseExitScreen);
    out.exitPanel->SetActive(false);
    menu->ExitScreen = out.exitPanel;

    if (!options.players.empty()) {
        engine::Canvas* selectionCanvas = engine::UI::CreateCanvas("PlayerSelection Canvas");
        selectionCanvas->sortingOrder = kStoreSortingOrder;
        out.playerSelection = AddPlayerSelection(selectionCanvas->GetComponent<engine::RectTransform>(),
                                                 options.players, options.playerPreview);
        engine::Ref<engine::GameObject> panel = out.playerSelection.root;
        out.players->onClick.AddListener(menu, 3, [panel] {
            if (panel) panel->SetActive(true);
        });
    }
    return out;
}

}  // namespace OrvikInteractive::RozoVuvOze
