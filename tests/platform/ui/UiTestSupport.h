#pragma once
// Pointer gestures for interface tests, played through the scripted input like a player's mouse, and small
// builders of screen-placed widgets.
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "tests/support/SceneHarness.h"

namespace testsupport {

// Presses mouse button 0 at `pos` for one frame and releases it there in the next.
inline void ClickScreen(SceneHarness& h, const engine::Vector2& pos) {
    h.input().ClickAt(pos);
    h.Step();
    h.Step();
}

// Presses at `from`, moves to `to` over `steps` frames with the button held, and releases there.
inline void DragScreen(SceneHarness& h, const engine::Vector2& from, const engine::Vector2& to, int steps = 4) {
    h.input().SetPointer(from);
    h.input().HoldMouse(0, true);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
        h.input().SetPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        h.Step();
    }
    h.input().HoldMouse(0, false);
    h.Step();
}

// An image-backed box centred on a screen point (the canvas is at 1280 × 720, scale 1, in these tests):
// anchored at the parent's lower-left corner.
inline engine::RectTransform* ScreenBox(const std::string& name, engine::RectTransform* parent,
                                        const engine::Vector2& centre, const engine::Vector2& size) {
    engine::RectTransform* rt = engine::UI::CreateUIObject(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    rt->gameObject()->AddComponent<engine::Image>();
    return rt;
}

inline engine::Button* ScreenButton(const std::string& name, engine::RectTransform* parent,
                                    const engine::Vector2& centre, const engine::Vector2& size = {200, 80}) {
    return ScreenBox(name, parent, centre, size)->gameObject()->AddComponent<engine::Button>();
}

}  // namespace testsupport
