#pragma once
// An on-screen button of the touch controls: held while a finger (or the mouse) is down on it. It holds the
// named button of the touch-controls kit ("Jump", "Start Task", ...) and, when `holdKey` is given, a key
// (the action button holds Return through the window's input).
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class OnScreenButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName;  // empty: no named button
    KeyCode key = KeyCode::None;
    std::function<void(KeyCode, bool)> holdKey;

    bool held() const { return held_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

private:
    void Set(bool down);
    bool held_ = false;
};

}  // namespace engine
