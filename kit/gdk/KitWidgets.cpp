/*
 * Builds UI objects by layering: Box places a bare rectangle, Panel puts an image on one, and
 * Plate, LabelledButton and VolumeSlider each start from a Panel, while Label puts text on a Box.
 * Backdrop and FillImage stretch over their parent instead, so they take no position or size.
 * Nothing is remembered between calls; the caller gets a pointer to the new rectangle or component
 * and adjusts it from there.
 */
#include "kit/gdk/KitWidgets.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

engine::RectTransform* KitWidgets::Box(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                       engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = engine::UI::CreateUIObject(name, parent);
    // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
    // is its whole size: {240, 64} stays 240 by 64 under a parent of any size.
    rt->SetAnchors(anchor, anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::RectTransform* KitWidgets::Backdrop(const std::string& name, engine::RectTransform* parent,
                                            engine::Color color) {
    engine::RectTransform* rt = engine::UI::CreateUIObject(name, parent);
    rt->FillParent();
    rt->gameObject()->AddComponent<engine::Image>()->color = color;
    return rt;
}

engine::RectTransform* KitWidgets::Panel(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size, engine::Color color) {
    engine::RectTransform* rt = Box(name, parent, anchor, position, size);
    rt->gameObject()->AddComponent<engine::Image>()->color = color;
    return rt;
}

engine::RectTransform* KitWidgets::Plate(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = Panel(name, parent, anchor, position, size, kPlateColor);
    // Panel has just added this image, so the lookup finds it. Turning its raycastTarget off is
    // what separates a plate from a panel.
    rt->GetComponent<engine::Image>()->raycastTarget = false;
    return rt;
}

engine::Text* KitWidgets::Label(const std::string& name, engine::RectTransform* parent, const std::string& text,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, int fontSize,
                                engine::Color color, engine::TextAnchor alignment) {
    engine::RectTransform* rt = Box(name, parent, anchor, position, size);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

engine::Button* KitWidgets::LabelledButton(const std::string& name, engine::RectTransform* parent,
                                           const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                                           engine::Vector2 size, int fontSize) {
    engine::RectTransform* rt = Panel(name, parent, anchor, position, size, kButtonColor);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // The caption box is centred and as large as the button. Because Label turns its raycastTarget
    // off, a press on the letters reaches the button's own image. The dark kTextColor replaces
    // Label's light default, against the bright kButtonColor.
    engine::Text* label = Label("Text", rt, caption, {0.5f, 0.5f}, {0.0f, 0.0f}, size, fontSize, kTextColor);
    label->fontStyle = engine::FontStyle::Bold;
    return button;
}

engine::Slider* KitWidgets::VolumeSlider(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = Panel(name, parent, anchor, position, size, {0.25f, 0.28f, 0.36f, 1.0f});
    auto* slider = rt->gameObject()->AddComponent<engine::Slider>();
    engine::RectTransform* fillArea = engine::UI::CreateUIObject("Fill Area", rt);
    fillArea->FillParent();
    engine::RectTransform* fill = engine::UI::CreateUIObject("Fill", fillArea);
    // A zero sizeDelta adds nothing to the span between the fill's anchors, so the bar does not
    // stick out past it.
    fill->sizeDelta = {0.0f, 0.0f};
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->color = kButtonColor;
    fillImage->raycastTarget = false;
    engine::RectTransform* handleArea = engine::UI::CreateUIObject("Handle Slide Area", rt);
    handleArea->FillParent();
    engine::RectTransform* handle = engine::UI::CreateUIObject("Handle", handleArea);
    handle->sizeDelta = {24.0f, 12.0f};
    handle->gameObject()->AddComponent<engine::Image>()->color = kLightTextColor;
    // The slider is given its parts once both exist; without these two links it would have no fill
    // or handle to move. Its value is not set here, so a caller showing a stored volume has to
    // assign it.
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    return slider;
}

engine::Image* KitWidgets::FillImage(const std::string& name, engine::RectTransform* parent,
                                     engine::Image::FillMethod method, engine::Color color) {
    engine::RectTransform* rt = engine::UI::CreateUIObject(name, parent);
    rt->FillParent();
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // The fill method and origin below only matter for an image of the Filled type.
    image->type = engine::Image::Type::Filled;
    image->fillMethod = method;
    // The origin number is read according to the fill method: Radial360 gets 2, and the others get
    // 0, which is the left end for a horizontal bar.
    image->fillOrigin = method == engine::Image::FillMethod::Radial360 ? 2 : 0;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

}  // namespace OrvikInteractive::RozoVuvOze
