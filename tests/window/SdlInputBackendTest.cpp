// The SDL input backend fed with synthetic SDL events (no devices or window needed).
#include <gtest/gtest.h>

#include "platform/input/SdlInputBackend.h"

using namespace engine;

namespace {

// The event is zeroed first so that fields the test does not set have a known value.
SDL_Event Key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

// Coordinates are in window points counted from the upper left, as SDL reports them.
SDL_Event MouseButton(int x, int y, uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The id ties
// the later events of a touch to its start.
SDL_Event Finger(Uint32 type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Each call stands for one frame and uses up what lasts a single frame, such as mouse motion and
// taps. Calling it twice therefore gives different results.
InputFrame Sample(SdlInputBackend& in) {
    InputFrame f;
    in.Sample(f);
    return f;
}

bool KeyDown(const InputFrame& f, KeyCode k) {
    return f.keys[static_cast<size_t>(k)];
}

}  // namespace

// Both Enter keys map to the same code, and a key without a mapping gives None.
TEST(SdlInputBackendTest, KeysMapToTheKitsNames) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    const Case cases[] = {{SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_SPACE, KeyCode::Space},   {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
                          {SDLK_F12, KeyCode::F12},       {SDLK_UP, KeyCode::UpArrow},
                          {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdl(c.sym), c.key) << c.sym;
}

TEST(SdlInputBackendTest, KeyboardDrivesTheMoveAxesAndButtons) {
    SdlInputBackend in;
    struct Case {
        std::vector<SDL_Keycode> held;
        float x, y;
        std::vector<std::string> buttons;
    };
    // Opposite keys cancel, so A with D gives 0. W and the up arrow are equivalent, and T and F
    // both trigger "Start Task". An empty button list also checks that movement keys press no
    // button.
    const Case cases[] = {
        {{SDLK_w}, 0, 1, {}},
        {{SDLK_s, SDLK_d}, 1, -1, {}},
        {{SDLK_LEFT, SDLK_UP}, -1, 1, {}},
        {{SDLK_a, SDLK_d}, 0, 0, {}},
        {{SDLK_SPACE}, 0, 0, {"Jump"}},
        {{SDLK_c}, 0, 0, {"Crouch"}},
        {{SDLK_t}, 0, 0, {"Start Task"}},
        {{SDLK_f}, 0, 0, {"Start Task"}},
    };
    for (const Case& c : cases) {
        for (SDL_Keycode k : c.held) in.HandleEvent(Key(k, true));
        const InputFrame f = Sample(in);
        EXPECT_EQ(f.axes.at("Joystick Move X"), c.x);
        EXPECT_EQ(f.axes.at("Joystick Move Y"), c.y);
        EXPECT_EQ(std::vector<std::string>(f.buttons.begin(), f.buttons.end()), c.buttons);
        // The backend is shared by all cases, so the keys are released and one frame is sampled to
        // leave nothing held for the next case.
        for (SDL_Keycode k : c.held) in.HandleEvent(Key(k, false));
        Sample(in);
    }
}

// Sampling only the current state would miss a key that went down and up between frames. The press
// has to be remembered for one sample and then dropped.
TEST(SdlInputBackendTest, APressBetweenTwoFramesStillCountsOnce) {
    SdlInputBackend in;
    in.HandleEvent(Key(SDLK_RETURN, true));
    in.HandleEvent(Key(SDLK_RETURN, false));
    EXPECT_TRUE(KeyDown(Sample(in), KeyCode::Return));
    EXPECT_FALSE(KeyDown(Sample(in), KeyCode::Return));
    in.HandleEvent(MouseButton(10, 10, SDL_BUTTON_LEFT, true));
    in.HandleEvent(MouseButton(10, 10, SDL_BUTTON_LEFT, false));
    EXPECT_TRUE(Sample(in).mouseButtons[0]);
    EXPECT_FALSE(Sample(in).mouseButtons[0]);
}

TEST(SdlInputBackendTest, ThePointerCountsPixelsFromTheLowerLeftOfTheDrawable) {
    SdlInputBackend in;
    in.SetViewSize(2560, 1440, 1280, 720);  // a high-DPI screen: two pixels per window point
    in.HandleEvent(MouseButton(0, 0, SDL_BUTTON_LEFT, true));
    // The result is the middle of the window point in pixels, with y turned over: (0 + 0.5) * 2 =
    // 1 across, and 1440 - 1 = 1439 up. For (1279, 719) the same sum gives 2559 and 1440 - 1439 =
    // 1.
    EXPECT_EQ(Sample(in).pointer, Vector2(1.0f, 1439.0f));
    in.HandleEvent(MouseButton(1279, 719, SDL_BUTTON_LEFT, false));
    EXPECT_EQ(Sample(in).pointer, Vector2(2559.0f, 1.0f));
}

TEST(SdlInputBackendTest, MouseLooksOnlyWhileTheRightButtonIsHeldOrThePointerCaptured) {
    SdlInputBackend in;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 10;
    motion.motion.yrel = -20;  // SDL counts down; up is positive "Mouse Y"
    in.HandleEvent(motion);
    // Motion without the button held is discarded, not saved up for when the button goes down.
    EXPECT_EQ(Sample(in).axes.at("Mouse X"), 0.0f);
    in.HandleEvent(MouseButton(5, 5, SDL_BUTTON_RIGHT, true));
    in.HandleEvent(motion);
    const InputFrame f = Sample(in);
    // Ten units of motion become 1.0 on the axis. The vertical -20 becomes +2.0, by the same
    // factor with the sign turned.
    EXPECT_FLOAT_EQ(f.axes.at("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(f.axes.at("Mouse Y"), 2.0f);
    // The right button sits at index 1 in the frame, although SDL numbers it 3.
    EXPECT_TRUE(f.mouseButtons[1]);
    EXPECT_EQ(Sample(in).axes.at("Mouse X"), 0.0f) << "motion is reported once";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    in.HandleEvent(wheel);
    const InputFrame w = Sample(in);
    // The axis carries a tenth of the wheel steps, while scroll keeps the raw count of 2.
    EXPECT_FLOAT_EQ(w.axes.at("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(w.scroll, 2.0f);
}

// A touch reports Began once, then Stationary or Moved according to whether motion came in, then
// Ended once, and is gone from the frame after that.
TEST(SdlInputBackendTest, FingersBecomeTouchesWithTheirPhases) {
    SdlInputBackend in;
    in.SetViewSize(1000, 500, 1000, 500);
    in.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.2f));
    InputFrame f = Sample(in);
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPoint::Phase::Began);
    // 0.25 of 1000 is 250; 0.2 of 500 is 100 from the top, which is 400 from the bottom. The
    // pointer follows the finger.
    EXPECT_EQ(f.touches[0].position, Vector2(250, 400));
    EXPECT_TRUE(f.touchUsed);
    EXPECT_EQ(f.pointer, Vector2(250, 400));
    EXPECT_EQ(Sample(in).touches.at(0).phase, TouchPoint::Phase::Stationary);
    in.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    EXPECT_EQ(Sample(in).touches.at(0).phase, TouchPoint::Phase::Moved);
    in.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_EQ(Sample(in).touches.at(0).phase, TouchPoint::Phase::Ended);
    EXPECT_TRUE(Sample(in).touches.empty());

    // A tap shorter than a frame begins in one sample and ends in the next.
    in.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    in.HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    EXPECT_EQ(Sample(in).touches.at(0).phase, TouchPoint::Phase::Began);
    EXPECT_EQ(Sample(in).touches.at(0).phase, TouchPoint::Phase::Ended);
}

// Script and devices are combined in one frame: the script sets only the Y axis, so X still comes
// from the held D key.
TEST(SdlInputBackendTest, AScriptDrivesTheSameNamesOnTop) {
    SdlInputBackend in;
    auto script = std::make_shared<ScriptedInput>();
    in.SetScript(script);
    in.HandleEvent(Key(SDLK_d, true));
    script->SetAxis("Joystick Move Y", 0.5f);
    script->TapButton("Start Task");
    script->TapKey(KeyCode::Return);
    script->ClickAt({640, 360});
    const InputFrame f = Sample(in);
    EXPECT_EQ(f.axes.at("Joystick Move X"), 1.0f);
    EXPECT_EQ(f.axes.at("Joystick Move Y"), 0.5f);
    EXPECT_TRUE(f.buttons.count("Start Task"));
    EXPECT_TRUE(KeyDown(f, KeyCode::Return));
    EXPECT_TRUE(KeyDown(f, KeyCode::D));
    EXPECT_TRUE(f.mouseButtons[0]);
    EXPECT_EQ(f.pointer, Vector2(640, 360));
    // Taps and clicks from the script last one frame and need no release call.
    const InputFrame next = Sample(in);
    EXPECT_FALSE(next.buttons.count("Start Task"));
    EXPECT_FALSE(next.mouseButtons[0]);
}

// Unlike a script tap, a virtual key stays down until it is switched off.
TEST(SdlInputBackendTest, OnScreenControlsHoldKeys) {
    SdlInputBackend in;
    in.SetVirtualKey(KeyCode::Return, true);
    EXPECT_TRUE(KeyDown(Sample(in), KeyCode::Return));
    in.SetVirtualKey(KeyCode::Return, false);
    EXPECT_FALSE(KeyDown(Sample(in), KeyCode::Return));
}
