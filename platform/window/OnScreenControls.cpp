/*
 * Builds the touch controls as one overlay canvas: a full-screen look area, a joystick with its
 * knob, and three buttons. The look area is created first so that the joystick and buttons, its
 * later siblings, lie above it and get their own touches. Each object made here carries
 * CommonOnScreenControl, the labels included, so a new control needs that marker too. The
 * components added here handle the input; this code only lays them out and connects them.
 */
#include "platform/window/OnScreenControls.h"

#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/window/CommonOnScreenControl.h"
#include "platform/window/OnScreenButton.h"
#include "platform/window/OnScreenJoystick.h"
#include "platform/window/TouchLookArea.h"

namespace engine {

namespace {

// A white disc with a soft edge, tinted by each control's colour.
std::shared_ptr<Sprite> DiscSprite() {
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->name = "OnScreenDisc";
    // For 128 pixels the centre is 63.5, midway between pixels 63 and 64, which keeps the disc
    // symmetric.
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
            // d is 0 at the centre and 1 at the middle of each side. Alpha stays 1 up to d = 1 -
            // 1/24, about 0.958, then falls to 0 at d = 1, a rim of about 2.6 pixels. Corners have
            // d above 1 and clamp to 0.
            tex->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01((1.0f - d) * 24.0f)));
        }
    }
    tex->Apply();
    return Sprite::Create(tex);
}

// Makes a square of fixed size: both anchors are one point of the parent, and position is the
// offset from it.
RectTransform* Element(const char* name, RectTransform* parent, const Vector2& anchor, const Vector2& position,
                       float size) {
    RectTransform* rt = UI::CreateUIObject(name, parent);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = Vector2(size);
    rt->SetAnchoredPosition(position);
    rt->gameObject()->AddComponent<CommonOnScreenControl>();
    return rt;
}

Image* Disc(RectTransform* rt, const std::shared_ptr<Sprite>& sprite, const Color& color) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

void Label(RectTransform* parent, const char* text, int size) {
    RectTransform* rt = UI::CreateUIObject(std::string(text) + " Label", parent);
    rt->FillParent();
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color(1, 1, 1, 0.95f);
    // The press has to reach the disc behind the text, whose object carries the button handler.
    t->raycastTarget = false;
    rt->gameObject()->AddComponent<CommonOnScreenControl>();
}

}  // namespace

// The canvas survives scene loads, so the returned root is the handle for removing the controls as
// a whole.
GameObject* OnScreenControls::Create(std::function<void(KeyCode, bool)> holdKey) {
    Canvas* canvas = UI::CreateCanvas(kCanvasName);
    canvas->sortingOrder = kSortingOrder;
    GameObject* root = canvas->gameObject();
    root->AddComponent<CommonOnScreenControl>();
    SceneManager::DontDestroyOnLoad(root);
    auto* rootRect = root->GetComponent<RectTransform>();
    // One white disc serves the joystick, the knob and all buttons; only the tint differs.
    const auto disc = DiscSprite();

    RectTransform* look = UI::CreateUIObject("Look Area", rootRect);
    look->FillParent();
    auto* lookImage = look->gameObject()->AddComponent<Image>();
    lookImage->color = Color(0, 0, 0, 0);  // invisible, but it takes the drag
    look->gameObject()->AddComponent<TouchLookArea>();
    look->gameObject()->AddComponent<CommonOnScreenControl>();

    RectTransform* stick = Element("Joystick", rootRect, {0, 0}, {170, 170}, 220);
    Disc(stick, disc, Color(0.1f, 0.12f, 0.16f, 0.45f));
    RectTransform* knob = Element("Knob", stick, {0.5f, 0.5f}, {0, 0}, 100);
    // With raycasts off, a press on the knob lands on the stick below, which carries
    // OnScreenJoystick.
    Disc(knob, disc, Color(0.92f, 0.94f, 0.98f, 0.8f))->raycastTarget = false;
    auto* joystick = stick->gameObject()->AddComponent<OnScreenJoystick>();
    joystick->knob = knob;

    struct ButtonSpec {
        const char* name;
        const char* label;
        const char* button;
        KeyCode key;
        Vector2 position;
        float size;
        Color color;
    };
    // Positions count from the bottom right corner, hence the negative x. Each entry sets either a
    // button name or a key: the action button holds Return, the other two hold named buttons.
    const ButtonSpec buttons[] = {
        {"Action Button", "USE", "", KeyCode::Return, {-140, 150}, 150, Color(0.20f, 0.62f, 0.36f, 1)},
        {"Jump Button", "JUMP", "Jump", KeyCode::None, {-300, 110}, 110, Color(0.22f, 0.42f, 0.78f, 1)},
        {"Crouch Button", "CROUCH", "Crouch", KeyCode::None, {-140, 330}, 110, Color(0.45f, 0.45f, 0.50f, 1)},
    };
    for (const ButtonSpec& spec : buttons) {
        RectTransform* rt = Element(spec.name, rootRect, {1, 0}, spec.position, spec.size);
        // The spec colours are opaque; the transparency is set on the disc's image alone, apart
        // from the label's own colour.
        Disc(rt, disc, spec.color)->rendererAlpha = 0.7f;
        auto* b = rt->gameObject()->AddComponent<OnScreenButton>();
        b->buttonName = spec.button;
        b->key = spec.key;
        // Copied rather than moved, because every pass of the loop needs the callback.
        b->holdKey = holdKey;
        // Size 150 gets font size 30, size 110 gets 22.
        Label(rt, spec.label, spec.size > 120 ? 30 : 22);
    }
    return root;
}

}  // namespace engine
