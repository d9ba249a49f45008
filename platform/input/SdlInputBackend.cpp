/*
 * Turns SDL events and polled game pads into one InputFrame per frame. HandleEvent runs for each
 * event and gathers held state, presses since the last sample, mouse motion, wheel notches and
 * fingers. Sample merges all this into named axes and buttons, keys, pointer and touches, and
 * resets what was gathered. Keeping presses apart from held state lets a key that goes down and up
 * between two samples still show once. An attached script is merged last.
 */
#include "platform/input/SdlInputBackend.h"

#include <cmath>

#include "platform/sdl/SdlLibrary.h"

namespace engine {

namespace {

// Input looks these up by exact spelling; a name that doesn't match reads as 0 or not pressed
// rather than failing.
constexpr const char* kMoveX = "Joystick Move X";
constexpr const char* kMoveY = "Joystick Move Y";
constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";
constexpr const char* kScroll = "Mouse ScrollWheel";
constexpr const char* kJump = "Jump";
constexpr const char* kCrouch = "Crouch";
constexpr const char* kStartTask = "Start Task";

size_t Index(KeyCode k) {
    return static_cast<size_t>(k);
}

// Returns -1 to 1. If the dead zone were 0.2, a deflection of 0.6 would give (0.6 - 0.2) / 0.8 =
// 0.5. The cap matters at the negative end, where SDL's -32768 divided by 32767 slightly exceeds 1
// in size.
float Stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(Sdl().GameControllerGetAxis(pad, axis)) / 32767.0f;
    if (std::fabs(v) < SdlInputBackend::kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so small deflections still start from zero.
    const float sign = v < 0 ? -1.0f : 1.0f;
    return sign *
           std::min(1.0f, (std::fabs(v) - SdlInputBackend::kStickDeadZone) / (1.0f - SdlInputBackend::kStickDeadZone));
}

// Null means the button has no named action, so callers passing arbitrary buttons must check.
const char* PadButtonName(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_B:
            return kCrouch;
        case SDL_CONTROLLER_BUTTON_X:
            return kStartTask;
        case SDL_CONTROLLER_BUTTON_Y:
            return kJump;
        default:
            return nullptr;
    }
}

// These buttons act as keyboard keys through Latch, which ignores None.
KeyCode PadButtonKey(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::Escape;
        default:
            return KeyCode::None;
    }
}

}  // namespace

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
    // Letters, digits and function keys are mapped by offset, so KeyCode must list each group
    // consecutively in SDL's order: SDLK_c is 2 past SDLK_a and becomes the code 2 past A.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<size_t>(key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(Index(KeyCode::Alpha0) + static_cast<size_t>(key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(Index(KeyCode::F1) + static_cast<size_t>(key - SDLK_F1));
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

SdlInputBackend::SdlInputBackend() = default;

SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, pad] : pads_) Sdl().GameControllerClose(pad);
    // Gives the system cursor back if it is still captured.
    if (captured_) Sdl().SetRelativeMouseMode(SDL_FALSE);
}

void SdlInputBackend::SetViewSize(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight) {
    // Sizes of at least 1 keep ToScreen from dividing by zero.
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
}

// Converts window coordinates, counted from the top, to drawable pixels. With an 800x600 window
// and a 1600x1200 drawable, (0,0) becomes (1,1199).
Vector2 SdlInputBackend::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // Pixel centres, counted from the bottom row.
    return {(x + 0.5f) * sx, (static_cast<float>(windowHeight_) - y - 0.5f) * sy};
}

void SdlInputBackend::SetCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    Sdl().SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // Motion gathered in the other mode is dropped, so the view doesn't jump on the switch.
    mouseMotion_ = Vector2(0);
}

void SdlInputBackend::SetVirtualKey(KeyCode key, bool down) {
    // Count is one past the last key slot, so it must not be used as an index.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    // Kept apart from held_, so losing window focus doesn't release virtual keys.
    virtualKeys_[Index(key)] = down;
    if (down) pressedSince_[Index(key)] = true;
}

// A release clears only the held flag; the press mark stays until Sample has reported it.
void SdlInputBackend::Latch(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    held_[Index(key)] = down;
    if (down) pressedSince_[Index(key)] = true;
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat is not a new press and must not set the press mark again.
            if (down && e.key.repeat) break;
            Latch(KeyCodeFromSdl(e.key.keysym.sym), down);
            // Escape always frees the cursor, besides being reported as a key.
            if (down && e.key.keysym.sym == SDLK_ESCAPE) SetCaptured(false);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
            touchUsed_ = false;
            mouseMotion_ += Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            // While captured, the pointer keeps its last free position and only relative motion
            // counts.
            if (!captured_) pointer_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            touchUsed_ = false;
            // Any button other than left or right is reported as 2.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // The engine numbers buttons 0 left, 1 right, 2 middle.
            const auto i = static_cast<size_t>(b);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!captured_) pointer_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseHeld_[i] = down;
            if (down) mousePressedSince_[i] = true;
            // A left click on a free cursor captures it only if a filter is set and accepts the
            // point. The click has been recorded by then, so the game still sees it.
            if (down && b == 0 && !captured_ && captureFilter_ && captureFilter_(pointer_)) SetCaptured(true);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Flipped devices report the opposite sign; negating it gives one scroll direction for
            // all.
            wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<float>(e.wheel.y)
                                                                  : static_cast<float>(e.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            touchUsed_ = true;
            // SDL gives finger positions as fractions from the top left: y 0.25 on a
            // 1200-pixel-high drawable becomes 900 from the bottom.
            const Vector2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                            (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
            Finger& f = fingers_[static_cast<int64_t>(e.tfinger.fingerId)];
            // Resets flags left by an earlier finger with the same id.
            if (e.type == SDL_FINGERDOWN) f = Finger{};
            if (e.type == SDL_FINGERMOTION) f.moved = true;
            if (e.type == SDL_FINGERUP) f.ended = true;
            f.position = p;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index, but for a removed one it is an
            // instance id. Pads are therefore stored by instance id, so that removal finds them.
            if (SDL_GameController* pad = Sdl().GameControllerOpen(e.cdevice.which))
                pads_[Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                Sdl().GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            Latch(PadButtonKey(e.cbutton.button), down);
            // Remembers short presses for the next Sample, which polls the buttons still held.
            if (const char* name = PadButtonName(e.cbutton.button); name && down) padButtonsSince_.insert(name);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                SetCaptured(false);
                // Keys released while another window has focus never reach us.
                held_.fill(false);
                mouseHeld_.fill(false);
            }
            break;
        default:
            break;
    }
}

// Expects an empty frame, since buttons and touches are added to what is there. Run it once per
// frame: it consumes the gathered presses, motion and wheel.
void SdlInputBackend::Sample(InputFrame& frame) {
    for (size_t i = 0; i < frame.keys.size(); ++i) frame.keys[i] = held_[i] || pressedSince_[i] || virtualKeys_[i];
    pressedSince_.fill(false);
    auto key = [&](KeyCode k) { return frame.keys[Index(k)]; };

    // Opposite keys cancel out, and diagonals are not normalized: W with D gives (1,1). Reading
    // frame.keys lets short presses and virtual keys move the player too.
    float moveX = static_cast<float>((key(KeyCode::D) || key(KeyCode::RightArrow)) ? 1 : 0) -
                  static_cast<float>((key(KeyCode::A) || key(KeyCode::LeftArrow)) ? 1 : 0);
    float moveY = static_cast<float>((key(KeyCode::W) || key(KeyCode::UpArrow)) ? 1 : 0) -
                  static_cast<float>((key(KeyCode::S) || key(KeyCode::DownArrow)) ? 1 : 0);
    Vector2 look(0);
    // The mouse turns the view only while captured or with the right button held. Y is negated
    // because SDL counts it downward.
    if (captured_ || mouseHeld_[1]) look = Vector2(mouseMotion_.x, -mouseMotion_.y) * kMouseAxisPerPixel;
    // Cleared even when unused, so motion made with a free cursor doesn't turn the view later.
    mouseMotion_ = Vector2(0);

    std::set<std::string> padButtons = std::move(padButtonsSince_);
    // A moved-from set has unspecified contents, so it is emptied explicitly.
    padButtonsSince_.clear();
    for (auto& [id, pad] : pads_) {
        const float lx = Stick(pad, SDL_CONTROLLER_AXIS_LEFTX), ly = -Stick(pad, SDL_CONTROLLER_AXIS_LEFTY);
        // The stronger input wins rather than the sum: a held key at 1 beats a stick at 0.5, while
        // a stick at -0.3 beats no key.
        if (std::fabs(lx) > std::fabs(moveX)) moveX = lx;
        if (std::fabs(ly) > std::fabs(moveY)) moveY = ly;
        // Right sticks add to the mouse look, and those of several pads add up.
        look += Vector2(Stick(pad, SDL_CONTROLLER_AXIS_RIGHTX), -Stick(pad, SDL_CONTROLLER_AXIS_RIGHTY)) *
                kStickLookPerFrame;
        for (uint8_t b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y})
            if (Sdl().GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)))
                padButtons.insert(PadButtonName(b));
    }
    frame.axes[kMoveX] = moveX;
    frame.axes[kMoveY] = moveY;
    frame.axes[kLookX] = look.x;
    frame.axes[kLookY] = look.y;
    frame.axes[kScroll] = wheel_ * kScrollAxisPerNotch;
    frame.scroll = wheel_;
    wheel_ = 0;

    if (key(KeyCode::Space) || padButtons.count(kJump)) frame.buttons.insert(kJump);
    if (key(KeyCode::C) || padButtons.count(kCrouch)) frame.buttons.insert(kCrouch);
    if (key(KeyCode::T) || key(KeyCode::F) || padButtons.count(kStartTask)) frame.buttons.insert(kStartTask);

    for (size_t i = 0; i < 3; ++i) frame.mouseButtons[i] = mouseHeld_[i] || mousePressedSince_[i];
    mousePressedSince_.fill(false);
    // A captured cursor has no position of its own, so the view's centre stands in: (800,600) for
    // 1600x1200.
    frame.pointer =
        captured_ ? Vector2(static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)) * 0.5f : pointer_;

    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        TouchPoint t;
        // Keeps the low 31 bits, so the id fits an int and is never negative.
        t.fingerId = static_cast<int>(it->first & 0x7fffffff);
        t.position = f.position;
        // A finger's first report is Began, even if it has already moved or lifted. A quick tap
        // thus gives Began in this sample and Ended in the next, and the finger is erased only
        // after Ended.
        if (f.began) {
            t.phase = TouchPoint::Phase::Began;
            f.began = false;  // an end in the same frame is reported in the next one
            f.moved = false;
            frame.touches.push_back(t);
            ++it;
            continue;
        }
        t.phase = f.ended   ? TouchPoint::Phase::Ended
                  : f.moved ? TouchPoint::Phase::Moved
                            : TouchPoint::Phase::Stationary;
        f.moved = false;
        frame.touches.push_back(t);
        it = f.ended ? fingers_.erase(it) : std::next(it);
    }
    // With touch as the latest device, the first finger overrides the mouse position, even the
    // captured centre.
    if (touchUsed_ && !frame.touches.empty()) frame.pointer = frame.touches.front().position;
    frame.touchUsed = touchUsed_;

    // The script comes after the axes are computed, so a W key held by it shows as a key but
    // doesn't change the move axis. Its non-zero axes replace the device values, while buttons and
    // keys are combined.
    if (script_) {
        InputFrame s;
        script_->Sample(s);
        for (auto& [name, v] : s.axes)
            if (v != 0.0f) frame.axes[name] = v;
        frame.buttons.insert(s.buttons.begin(), s.buttons.end());
        for (size_t i = 0; i < frame.keys.size(); ++i) frame.keys[i] = frame.keys[i] || s.keys[i];
        // A pointer at zero with no mouse button down counts as unset and leaves the device
        // pointer in place.
        const bool scriptPointer =
            s.pointer != Vector2(0) || s.mouseButtons[0] || s.mouseButtons[1] || s.mouseButtons[2];
        for (size_t i = 0; i < 3; ++i) frame.mouseButtons[i] = frame.mouseButtons[i] || s.mouseButtons[i];
        if (scriptPointer) frame.pointer = s.pointer;
        frame.scroll += s.scroll;
        frame.touches.insert(frame.touches.end(), s.touches.begin(), s.touches.end());
        frame.touchUsed = frame.touchUsed || s.touchUsed;
    }
}

}  // namespace engine
