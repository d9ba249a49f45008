// The gameplay layer of KitScreens.
#include "kit/gdk/KitScreens.h"
#include "kit/gdk/KitWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::Vector2;

namespace {
// Anchors are fractions of the parent, x from left to right and y from bottom to top, so widgets
// hung from a top anchor take negative y offsets.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};

// Hides the object and hands it back, so one assignment both switches a panel off and stores it in
// the frame. Content added to the panel after this call stays hidden with it until the panel is
// activated.
engine::GameObject* Hidden(engine::RectTransform* rt) {
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}
}  // namespace

// Builds the layer from one inactive canvas with the GDK_GamePlay frame on its root. Each part is
// then created in turn, and what the frame drives goes into its fields, while the buttons and the
// summary text go into the returned struct. Creation order matters: siblings made later draw over
// earlier ones, so plates come before their labels and the reward panel comes last.
KitScreens::GamePlayLayer KitScreens::AddGamePlayLayer() {
    GamePlayLayer out;
    engine::Canvas* canvas = engine::UI::CreateCanvas("GamePlay");
    canvas->sortingOrder = kGamePlaySortingOrder;
    out.root = canvas->gameObject();
    // Must come before the frame is added: on an active object the frame could come to life while
    // its widget fields are still null.
    out.root->SetActive(false);
    auto* root = canvas->GetComponent<engine::RectTransform>();
    GDK_GamePlay* frame = out.frame = out.root->AddComponent<GDK_GamePlay>();

    // HUD.
    KitWidgets::Plate("Day Plate", root, kTopLeft, {150.0f, -40.0f}, {220.0f, 52.0f});
    // Measured from the right edge, the caption covers 390 to 270, the amount 270 to 130 and the
    // pause button 96 to 24. Widening any of them means moving its neighbours and this plate.
    KitWidgets::Plate("Coins Plate", root, kTopRight, {-268.0f, -40.0f}, {270.0f, 52.0f});
    frame->DayText = KitWidgets::Label("Day", root, "", kTopLeft, {150.0f, -40.0f}, {260.0f, 50.0f}, 32);
    KitWidgets::Label("Coins Caption", root, "Coins", kTopRight, {-330.0f, -40.0f}, {120.0f, 50.0f}, 28);
    frame->CashText = KitWidgets::Label("Coins", root, "", kTopRight, {-200.0f, -40.0f}, {140.0f, 50.0f}, 32);
    out.pause = KitWidgets::LabelledButton("Pause", root, "II", kTopRight, {-60.0f, -40.0f}, {72.0f, 56.0f}, 30);
    out.pause->onClick.AddListener(frame, &GDK_GamePlay::PauseGame);

    // Unlike the panels passed to Hidden, this one is left active, so the score shows as soon as
    // the layer does.
    engine::RectTransform* score = KitWidgets::Panel("ScorePanel", root, kTop, {0.0f, -40.0f}, {220.0f, 56.0f});
    frame->ScorePanel = score->gameObject();
    frame->ScoreText = KitWidgets::Label("Score", score, "0", kCentre, {0.0f, 0.0f}, {200.0f, 50.0f}, 32);

    // Sits just under the score: that panel ends 68 below the top edge and this one starts at 80.
    engine::RectTransform* sub = KitWidgets::Panel("SubLevelPanel", root, kTop, {0.0f, -100.0f}, {360.0f, 40.0f});
    frame->SubLevelPanel = Hidden(sub);
    frame->SubCurrentLevel = KitWidgets::Label("Current", sub, "", {0.0f, 0.5f}, {30.0f, 0.0f}, {50.0f, 36.0f}, 24);
    frame->SubNextLevel = KitWidgets::Label("Next", sub, "", {1.0f, 0.5f}, {-30.0f, 0.0f}, {50.0f, 36.0f}, 24);
    // The 240 wide track leaves 60 free at each end of the 360 wide panel, which is where the two
    // 50 wide level numbers go.
    engine::RectTransform* track = KitWidgets::Box("Progress", sub, kCentre, {0.0f, 0.0f}, {240.0f, 16.0f});
    frame->SubLevelProgress =
        KitWidgets::FillImage("Fill", track, engine::Image::FillMethod::Horizontal, KitWidgets::kButtonColor);

    // High up, off the middle of the view where the player's character stands.
    engine::RectTransform* counter = KitWidgets::Box("StartCounter", root, kTop, {0.0f, -215.0f}, {300.0f, 150.0f});
    // The box runs from 140 to 290 below the top edge, clear of the sub-level panel, which ends at
    // 120.
    frame->StartCounterObject = Hidden(counter);
    frame->StartCounterText = KitWidgets::Label("Count", counter, "3", kCentre, {0.0f, 0.0f}, {300.0f, 150.0f}, 110,
                                                KitWidgets::kButtonColor);
    frame->StartCounterText->fontStyle = engine::FontStyle::Bold;

    // Pause dialog.
    engine::RectTransform* pause = KitWidgets::Backdrop("PauseDialogue", root, kDim);
    frame->PauseDialogue = Hidden(pause);
    KitWidgets::Label("Title", pause, "Paused", kCentre, {0.0f, 110.0f}, {500.0f, 90.0f}, 64);
    out.resume = KitWidgets::LabelledButton("Resume", pause, "Resume", kCentre, {0.0f, 0.0f}, {300.0f, 72.0f});
    out.resume->onClick.AddListener(frame, &GDK_GamePlay::ResumeGame);
    out.pauseMenu =
        KitWidgets::LabelledButton("Main Menu", pause, "Main Menu", kCentre, {0.0f, -100.0f}, {300.0f, 72.0f});
    out.pauseMenu->onClick.AddListener(frame, &GDK_GamePlay::LoadMainMenu);

    // Exit dialog: what its buttons do is the scene's choice; here, leave for the menu or stay.
    engine::RectTransform* exitDialog = KitWidgets::Backdrop("ExitDialogue", root, kDim);
    frame->ExitDialogue = Hidden(exitDialog);
    KitWidgets::Label("Question", exitDialog, "Leave today's class?", kCentre, {0.0f, 80.0f}, {600.0f, 70.0f}, 40);
    out.exitYes = KitWidgets::LabelledButton("Yes", exitDialog, "Leave", kCentre, {-140.0f, -40.0f});
    out.exitYes->onClick.AddListener(frame, &GDK_GamePlay::LoadMainMenu);
    out.exitNo = KitWidgets::LabelledButton("No", exitDialog, "Stay", kCentre, {140.0f, -40.0f});
    engine::Ref<engine::GameObject> exitRef = exitDialog->gameObject();
    // A lambda has no member pointer to be known by, so the number 1 names this listener on the
    // frame. The lambda keeps a Ref and tests it, so a press after the dialog is gone does
    // nothing.
    out.exitNo->onClick.AddListener(frame, 1, [exitRef] {
        if (exitRef) exitRef->SetActive(false);
    });

    // Win dialog.
    engine::RectTransform* win = KitWidgets::Backdrop("GameWinDialogue", root, kDim);
    frame->GameWinDialogue = Hidden(win);
    // Its top keeps below the HUD's task button at the upper left.
    KitWidgets::Plate("Summary Plate", win, kCentre, {0.0f, 125.0f}, {700.0f, 196.0f});
    KitWidgets::Label("Caption", win, "School's out!", kCentre, {0.0f, 195.0f}, {700.0f, 90.0f}, 64);
    // The two win titles share one position and are both left active, so they are kept in separate
    // fields to let one be switched off when the other applies.
    frame->GameWinTitleObject =
        KitWidgets::Label("GameWinTitle", win, "Day Complete", kCentre, {0.0f, 128.0f}, {700.0f, 56.0f}, 40)
            ->gameObject();
    frame->SubLevelWinTitleObject =
        KitWidgets::Label("SubLevelWinTitle", win, "Lesson Complete", kCentre, {0.0f, 128.0f}, {700.0f, 56.0f}, 40)
            ->gameObject();
    // What the day earned besides the reward below it; the game fills it in.
    out.winSummary = KitWidgets::Label("Summary", win, "", kCentre, {0.0f, 55.0f}, {680.0f, 80.0f}, 26);
    out.winNext = KitWidgets::LabelledButton("Next", win, "Next Day", kCentre, {140.0f, -190.0f}, {260.0f, 72.0f});
    // Next Day and Try Again both call ReloadGame, so which day runs after the reload is not
    // decided by the button.
    out.winNext->onClick.AddListener(frame, &GDK_GamePlay::ReloadGame);
    out.winMenu = KitWidgets::LabelledButton("Menu", win, "Main Menu", kCentre, {-140.0f, -190.0f}, {260.0f, 72.0f});
    out.winMenu->onClick.AddListener(frame, &GDK_GamePlay::LoadMainMenu);
    frame->GameWinNextButton = out.winNext->gameObject();
    frame->GameWinMenuButton = out.winMenu->gameObject();

    // Lose dialog with the revive offer.
    engine::RectTransform* loose = KitWidgets::Backdrop("GameLooseDialogue", root, kDim);
    frame->GameLooseDialogue = Hidden(loose);
    KitWidgets::Plate("Caption Plate", loose, kCentre, {0.0f, 170.0f}, {700.0f, 110.0f});
    KitWidgets::Label("Caption", loose, "Class dismissed", kCentre, {0.0f, 170.0f}, {700.0f, 90.0f}, 64);
    out.looseRetry =
        KitWidgets::LabelledButton("Retry", loose, "Try Again", kCentre, {140.0f, -170.0f}, {260.0f, 72.0f});
    out.looseRetry->onClick.AddListener(frame, &GDK_GamePlay::ReloadGame);
    out.looseMenu =
        KitWidgets::LabelledButton("Menu", loose, "Main Menu", kCentre, {-140.0f, -170.0f}, {260.0f, 72.0f});
    out.looseMenu->onClick.AddListener(frame, &GDK_GamePlay::LoadMainMenu);
    // A child of the layer's root and not of the lose dialog, so it can be shown while that dialog
    // is still hidden. No listener is added here.
    out.revive = KitWidgets::LabelledButton("Revive", root, "Revive", kCentre, {0.0f, 60.0f}, {200.0f, 200.0f}, 34);
    frame->ReviveButton = Hidden(out.revive->GetComponent<engine::RectTransform>());
    // Lies over the whole button and its caption, so it is mostly transparent to keep the word
    // readable as the ring changes.
    frame->ReviveFill = KitWidgets::FillImage("ReviveFill", out.revive->GetComponent<engine::RectTransform>(),
                                              engine::Image::FillMethod::Radial360, {1.0f, 1.0f, 1.0f, 0.45f});

    // Reward, shown over either dialog.
    engine::RectTransform* reward = KitWidgets::Panel("RewardPanel", root, kCentre, {0.0f, -65.0f}, {420.0f, 120.0f});
    // The panel spans y -5 to -125. That fits under the win summary, which ends at 15, and above
    // the buttons of both dialogs, whose tops are at -154 (win) and -134 (lose). Check both
    // dialogs before moving it.
    frame->RewardPanel = Hidden(reward);
    KitWidgets::Label("Caption", reward, "Coins earned", kTop, {0.0f, -30.0f}, {400.0f, 44.0f}, 28);
    frame->RewardText = KitWidgets::Label("Amount", reward, "0", kCentre, {0.0f, -18.0f}, {400.0f, 60.0f}, 48,
                                          KitWidgets::kButtonColor);
    return out;
}

}  // namespace OrvikInteractive::RozoVuvOze
