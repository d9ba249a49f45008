#pragma once
// KitWidgets makes the few widget shapes the kit's screens are built from: panels, labels, labelled
// buttons, volume sliders and fill images. Positions are in the canvas's reference units (1280 × 720 in
// landscape), measured from an anchor point of the parent's rectangle, so a layout keeps its place on
// other screen sizes.
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class KitWidgets {
public:
    static constexpr engine::Color kPanelColor{0.10f, 0.13f, 0.20f, 0.97f};
    static constexpr engine::Color kButtonColor{0.96f, 0.72f, 0.20f, 1.0f};
    static constexpr engine::Color kTextColor{0.12f, 0.12f, 0.14f, 1.0f};
    static constexpr engine::Color kLightTextColor{0.97f, 0.97f, 0.95f, 1.0f};
    // Behind light text over the 3D view: readable over a lit ceiling, a bright sky or a window.
    static constexpr engine::Color kPlateColor{0.08f, 0.1f, 0.16f, 0.55f};

    // A rectangle of `size` whose centre sits `position` away from the point `anchor` of the parent
    // (0..1 on each axis).
    static engine::RectTransform* Box(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size);
    // A full-size child rectangle with a coloured image: the backdrop of a dialog or layer.
    static engine::RectTransform* Backdrop(const std::string& name, engine::RectTransform* parent,
                                           engine::Color color = kPanelColor);
    static engine::RectTransform* Panel(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size,
                                        engine::Color color = kPanelColor);
    // A dark plate behind light text that lets the pointer through (the look drag passes under it).
    static engine::RectTransform* Plate(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size);
    // A label that lets the pointer through.
    static engine::Text* Label(const std::string& name, engine::RectTransform* parent, const std::string& text,
                               engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                               int fontSize = 28, engine::Color color = kLightTextColor,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A button with its caption in a child "Text".
    static engine::Button* LabelledButton(const std::string& name, engine::RectTransform* parent,
                                          const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                                          engine::Vector2 size = {240.0f, 64.0f}, int fontSize = 26);
    // A horizontal 0..1 slider with a fill and a handle.
    static engine::Slider* VolumeSlider(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size = {420.0f, 36.0f});
    // An image filled from the left (bars) or radially (rings), starting full.
    static engine::Image* FillImage(const std::string& name, engine::RectTransform* parent,
                                    engine::Image::FillMethod method, engine::Color color);
};

}  // namespace OrvikInteractive::RozoVuvOze
