/*
 * Samples input once per frame and answers the game's queries from that sample. OnFrameStart moves
 * current into previous, lets the backend fill a fresh frame and lays the virtual controls over
 * it. Queries read these frames, and the down and up variants compare the two. Virtual setters
 * write to separate holders, so they take effect at the next OnFrameStart.
 */
#include "platform/input/Input.h"

namespace engine {

// backend_ is never left null, which OnFrameStart relies on when it samples without a check.
void InputSystem::SetBackend(std::unique_ptr<IInputBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<ScriptedInput>();
}

void InputSystem::OnFrameStart() {
    previous = std::move(current);
    // Backends may leave fields untouched or only append to them, so each sample has to start from
    // an empty frame.
    current = InputFrame{};
    backend_->Sample(current);
    // A non-zero virtual axis replaces the backend's value, while zero leaves it: a stick at 0.4
    // stays 0.4 under virtual 0 but becomes -1 under virtual -1.
    for (auto& [name, v] : virtualHeld.axes)
        if (v != 0.0f) current.axes[name] = v;
    for (auto& b : virtualHeld.buttons) current.buttons.insert(b);
    for (auto& b : virtualTaps) current.buttons.insert(b);
    // Cleared once merged, so a tap lasts one sample.
    virtualTaps.clear();
}

InputSystem& Input::System() {
    return *Engine::Current().GetOrAddService<InputSystem>();
}

// Looks up without inserting; an unknown name reads as 0.
float Input::GetAxis(const std::string& name) {
    auto& a = System().current.axes;
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}
bool Input::GetButton(const std::string& name) {
    return System().current.buttons.count(name) > 0;
}
bool Input::GetButtonDown(const std::string& name) {
    auto& s = System();
    return s.current.buttons.count(name) > 0 && s.previous.buttons.count(name) == 0;
}
bool Input::GetButtonUp(const std::string& name) {
    auto& s = System();
    return s.current.buttons.count(name) == 0 && s.previous.buttons.count(name) > 0;
}
// The key indexes the array directly, so it must be below KeyCode::Count.
bool Input::GetKey(KeyCode key) {
    return System().current.keys[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    auto& s = System();
    return s.current.keys[static_cast<size_t>(key)] && !s.previous.keys[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    auto& s = System();
    return !s.current.keys[static_cast<size_t>(key)] && s.previous.keys[static_cast<size_t>(key)];
}
Vector2 Input::mousePosition() {
    return System().current.pointer;
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && System().current.mouseButtons[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    auto& s = System();
    return b >= 0 && b < 3 && s.current.mouseButtons[static_cast<size_t>(b)] &&
           !s.previous.mouseButtons[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    auto& s = System();
    return b >= 0 && b < 3 && !s.current.mouseButtons[static_cast<size_t>(b)] &&
           s.previous.mouseButtons[static_cast<size_t>(b)];
}
float Input::mouseScrollDelta() {
    return System().current.scroll;
}
int Input::touchCount() {
    return static_cast<int>(System().current.touches.size());
}
const std::vector<TouchPoint>& Input::touches() {
    return System().current.touches;
}
bool Input::touchUsed() {
    return System().current.touchUsed;
}

// The value persists across frames until set again; 0 releases the axis.
void Input::SetVirtualAxis(const std::string& name, float value) {
    System().virtualHeld.axes[name] = value;
}
void Input::SetVirtualButton(const std::string& name, bool down) {
    if (down)
        System().virtualHeld.buttons.insert(name);
    else
        System().virtualHeld.buttons.erase(name);
}
void Input::TapVirtualButton(const std::string& name) {
    System().virtualTaps.insert(name);
}

}  // namespace engine
