// The window's parts that need no display: frame pacing, screenshots on disk, the pause report, the
// on-screen touch controls, the alert and test-ad presenters and the app's command line.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AlertDialogs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiCoverage.h"
#include "platform/window/AlertPresenter.h"
#include "platform/window/ApplicationFocus.h"
#include "platform/window/CommonOnScreenControl.h"
#include "platform/window/FramePacer.h"
#include "platform/window/OnScreenButton.h"
#include "platform/window/OnScreenControls.h"
#include "platform/window/OnScreenJoystick.h"
#include "platform/window/Screenshot.h"
#include "platform/window/WindowAdPresenter.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

// The pacer takes its clock and its sleep as functions, so the test runs on a made-up time that
// moves only when the test or a wait adds to it. No real time passes, and the waits can be
// compared to within a nanosecond.
TEST(FramePacerTest, HoldsTheRateMakesUpLateFramesAndForgetsLongStalls) {
    double now = 0;
    double slept = 0;
    FramePacer pacer([&] { return now; },
                     [&](double s) {
                         // Sleeping has to move the clock forward as a real sleep would. Otherwise
                         // every later deadline in the test would be measured from a time before
                         // the wait.
                         slept += s;
                         now += s;
                     });
    // A rate of 0 means no rate was asked for, and falls back to 60 frames a second instead of
    // dividing by zero.
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(0), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(30), 1.0 / 30);
    pacer.Wait(50);  // starts the schedule
    now += 0.005;    // a quick frame waits out the rest of its 20 ms
    // Counted from the end of the first wait, the deadlines lie at 20, 40 and 60 ms. This frame
    // ends at 5 ms and waits 15. The next ends at 50 ms, past 40, and waits 0. The third ends at
    // 55 ms and waits only 5, because lateness does not move the schedule.
    EXPECT_NEAR(pacer.Wait(50), 0.015, 1e-9);
    now += 0.030;  // a slow frame: the next deadline has passed, no wait
    EXPECT_DOUBLE_EQ(pacer.Wait(50), 0.0);
    now += 0.005;  // and the following one is shortened to catch up
    EXPECT_NEAR(pacer.Wait(50), 0.005, 1e-9);
    now += 5.0;  // a stall: start afresh instead of racing
    EXPECT_DOUBLE_EQ(pacer.Wait(50), 0.0);
    now += 0.001;
    // The stall made its own end the new start, so a frame of 1 ms waits 19 of its 20 ms. With the
    // old schedule kept, about 250 missed deadlines would have let frames run without waits.
    EXPECT_NEAR(pacer.Wait(50), 0.019, 1e-9);
}

TEST(ScreenshotTest, WritesRowsTopFirstAndRefusesMismatchedPixels) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("classday-shot-" + std::to_string(::getpid()));
    const std::string path = (dir / "sub" / "shot.png").string();
    // Two rows bottom-up: red at the bottom, blue on top.
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // The folder "sub" does not exist yet, so a successful write also shows that missing parent
    // folders are created.
    ASSERT_TRUE(Screenshot::WritePng(path, 2, 2, pixels));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels fixes the layout whatever the file stores: a row is 2 × 4 = 8 bytes.
    // Byte 2 is therefore the blue of the first row's first pixel, and byte 8 the red of the
    // second row's.
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(img[2], 255) << "the first row of the file is the top: blue";
    EXPECT_EQ(img[8], 255) << "the last row is the bottom: red";
    stbi_image_free(img);
    // A 3 × 2 picture needs 24 bytes and the buffer holds 16, so the write must be refused and not
    // read past the end.
    EXPECT_FALSE(Screenshot::WritePng(path, 3, 2, pixels));
    EXPECT_NE(Screenshot::NextPath(dir.string()), Screenshot::NextPath("/elsewhere"));
    std::filesystem::remove_all(dir);
}

TEST(ApplicationFocusTest, ReportsEachChangeOnce) {
    testsupport::SceneHarness h;
    std::vector<bool> seen;
    ApplicationFocus::pauseChanged().Add(nullptr, 1, [&](bool p) { seen.push_back(p); });
    ApplicationFocus::SetPaused(true);
    ApplicationFocus::SetPaused(true);
    EXPECT_TRUE(ApplicationFocus::paused());
    ApplicationFocus::SetPaused(false);
    // Three calls give two reports: the repeated pause is silent because the state did not change.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(OnScreenControlsTest, ButtonsAndTheStickWorkThroughThePointerEvents) {
    testsupport::SceneHarness h;
    std::vector<std::pair<KeyCode, bool>> keys;
    GameObject* root = nullptr;
    h.Build([&] { root = OnScreenControls::Create([&](KeyCode k, bool down) { keys.emplace_back(k, down); }); });
    h.Step(1);
    ASSERT_NE(root, nullptr);
    for (auto* b : root->GetComponentsInChildren<OnScreenButton>())
        EXPECT_NE(b->GetComponent<CommonOnScreenControl>(), nullptr) << b->gameObject()->name;

    // Finds a control by its object's name and returns the centre of its screen rectangle, so the
    // test does not depend on the layout's numbers. An unknown name is recorded as a failure and
    // the test goes on with the zero point.
    auto centreOf = [&](const char* name) {
        for (auto* rt : root->GetComponentsInChildren<RectTransform>())
            if (rt->gameObject()->name == name) return rt->ScreenRect().center();
        ADD_FAILURE() << name;
        return Vector2(0);
    };
    // Hold the jump button: the named button is down from the next sample until release.
    h.input().SetPointer(centreOf("Jump Button"));
    h.input().HoldMouse(0, true);
    h.Step(2);
    EXPECT_TRUE(Input::GetButton("Jump"));
    h.input().HoldMouse(0, false);
    h.Step(2);
    EXPECT_FALSE(Input::GetButton("Jump"));

    // The action button holds Return through the window's input.
    h.input().ClickAt(centreOf("Action Button"));
    h.Step(2);
    // Comparing the whole list also shows that the jump button sent no key through this callback:
    // it is seen only as a named button.
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Return, true}, {KeyCode::Return, false}}));

    // Pushing the stick to the right.
    const Vector2 stick = centreOf("Joystick");
    h.input().SetPointer(stick);
    h.input().HoldMouse(0, true);
    // The press has to be seen at the stick's centre before the pointer moves, so that the move
    // counts as a drag of the stick.
    h.Step(1);
    h.input().SetPointer(stick + Vector2(300, 0));
    h.Step(2);
    // The axis ends at 1 however far the 300 pixel drag goes, and a purely sideways drag leaves
    // the other axis at 0.
    EXPECT_NEAR(Input::GetAxis("Joystick Move X"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Joystick Move Y"), 0.0f, 1e-3f);
    h.input().HoldMouse(0, false);
    h.Step(2);
    EXPECT_EQ(Input::GetAxis("Joystick Move X"), 0.0f);
}

TEST(CommandLineTest, ReadsTheWindowOptions) {
    AppOptions o;
    std::vector<std::string> args = {"classday", "--size",    "800x600", "--portrait",  "--touch",   "--screenshot",
                                     "out.png",  "--after",   "1.5",     "--click",     "10,20@0.5", "--click",
                                     "30,40@1",  "--quality", "High",    "--fullscreen"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay alive and unchanged until
    // parsing is done.
    for (auto& a : args) argv.push_back(a.data());
    // An empty result means the program should go on and run; a value is the exit code to stop
    // with.
    ASSERT_FALSE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o).has_value());
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.portrait);
    EXPECT_TRUE(o.touchControls);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_FLOAT_EQ(o.screenshotAfterSeconds, 1.5f);
    // A repeated --click adds to the list in the order given. The size is asserted first because
    // the next lines index the second entry.
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_FLOAT_EQ(o.clicks[1].x, 30);
    EXPECT_FLOAT_EQ(o.clicks[1].atSeconds, 1);
    EXPECT_EQ(o.quality, "High");
}

TEST(CommandLineTest, RefusesMalformedWindowOptions) {
    // In order: no height, a zero width, a third dimension, a click without its time, coordinates
    // that are not numbers, and a negative delay.
    for (const char* bad :
         {"--size=800", "--size=0x600", "--size=800x600x3", "--click=10,20", "--click=a,b@1", "--after=-1"}) {
        AppOptions o;
        std::string a0 = "classday", a1 = bad;
        char* argv[] = {a0.data(), a1.data()};
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        auto code = ParseCommandLine(2, argv, o);
        // The captured text is dropped, but it must be fetched on each round before the
        // assertions: that ends the capture, and the test library allows only one at a time per
        // stream.
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(code.has_value()) << bad;
        EXPECT_NE(*code, 0) << bad;
    }
}

namespace {
// Gives null when no such object exists, which lets the tests also assert that something is
// absent. It searches anew on each call, so no pointer is held across steps in which a dialog is
// replaced.
RectTransform* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// The window's alert dialog: the oldest open alert is drawn on top of the game, catches every click off
// the game below, and a press of its button answers it, after which the next alert takes its place.
TEST(AlertPresenterTest, DrawsTheOldestAlertOnTopAndAnswersThroughItsButtons) {
    testsupport::SceneHarness h;
    h.Build([&] {
        // The presenter is created before the game's canvas, so the alert cannot owe its place on
        // top to being created last.
        AlertPresenter::Create();
        RectTransform* root = UI::CreateCanvas("Game")->GetComponent<RectTransform>();
        RectTransform* rt = UI::CreateUIObject("Game Button", root);
        rt->sizeDelta = {400, 400};
        rt->gameObject()->AddComponent<Image>();
        rt->gameObject()->AddComponent<Button>();
    });
    std::vector<std::string> answers;
    // Both alerts are opened before the first step, so the second has to wait its turn behind the
    // first.
    AlertDialogs::Show("Purchase Failed", " You need 1500 coins to buy this item.", {"Ok"},
                       [&](const AlertResult& r) { answers.push_back("first " + r.buttonCaption); });
    AlertDialogs::Show("Confirm your purchase", "Do you want to buy Chalk Box for 200 Coins?", {"Purchase", "Cancel"},
                       [&](const AlertResult& r) { answers.push_back("second " + r.buttonCaption); });
    h.Step(2);
    ASSERT_NE(Named("Button Ok"), nullptr);
    EXPECT_EQ(Named("Button Purchase"), nullptr) << "one alert at a time";
    for (const UiCoverage::Element& e : UiCoverage::Measure()) {
        if (e.path.ends_with("Button Ok")) {
            EXPECT_TRUE(e.blockedBy.empty()) << e.blockedBy;
        }
        if (e.path.ends_with("Game Button")) {
            EXPECT_FALSE(e.blockedBy.empty()) << "the game answers under an alert";
        }
    }
    h.input().ClickAt(Named("Button Ok")->ScreenRect().center());
    h.Step(3);
    ASSERT_NE(Named("Button Cancel"), nullptr);
    h.input().ClickAt(Named("Button Cancel")->ScreenRect().center());
    h.Step(3);
    // The order and captions show that each press reached its own alert's callback, once, and that
    // the second alert was answered only after the first.
    EXPECT_EQ(answers, (std::vector<std::string>{"first Ok", "second Cancel"}));
    EXPECT_EQ(AlertDialogs::openCount(), 0u);
    EXPECT_EQ(Named("AlertPanel"), nullptr);
}

// The local ad network's test ads in the window: a full-screen ad stays until its close button is pressed;
// a rewarded video closed before its countdown is not earned, one watched through is.
TEST(WindowAdPresenterTest, TheCloseButtonEndsTheAdAndARewardNeedsTheWholeCountdown) {
    testsupport::SceneHarness h;
    auto presenter = std::make_shared<WindowAdPresenter>();
    std::vector<bool> closed;
    // A failed assertion in here leaves only this lambda, not the test. The steps after the click
    // give the press and release time to reach the button and close the ad.
    auto press = [&] {
        ASSERT_NE(Named("Close"), nullptr);
        h.input().ClickAt(Named("Close")->ScreenRect().center());
        h.Step(3);
    };
    // An interstitial counts as completed even when closed after half a second, as it has no
    // countdown to sit through. The two videos differ only in whether they are watched for less or
    // more than kRewardSeconds.
    const struct {
        AdFormat format;
        double watchSeconds;
        bool earned;
    } cases[] = {{AdFormat::Interstitial, 0.5, true},
                 {AdFormat::RewardedVideo, 1.0, false},
                 {AdFormat::RewardedVideo, WindowAdPresenter::kRewardSeconds + 0.5, true}};
    for (const auto& c : cases) {
        presenter->ShowFullScreen(c.format, [&](bool completed) { closed.push_back(completed); });
        h.StepSeconds(c.watchSeconds);
        presenter->Update(Time::realtimeSinceStartup());
        EXPECT_TRUE(presenter->fullScreenOpen()) << "it never closes by itself in a window someone watches";
        press();
        EXPECT_FALSE(presenter->fullScreenOpen());
        // back() on an empty vector is undefined, so a callback that never came must stop the test
        // here.
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(closed.back(), c.earned) << AdFormatName(c.format) << " after " << c.watchSeconds << " s";
    }
    presenter->ShowBanner(AdBannerSize::BANNER, AdBannerPosition::BOTTOM);
    h.Step(1);
    EXPECT_TRUE(presenter->bannerVisible());
    presenter->HideBanner();
    h.Step(1);
    EXPECT_FALSE(presenter->bannerVisible());
}
