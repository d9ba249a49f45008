/*
 * Builds the consent dialog's widget tree in code and offers that build to the resource system
 * under two paths, one per orientation. Build works from the outside in: canvas and scaler,
 * backdrop, panel, then the controls, with Place and the Add helpers turning a Layout into
 * positions. It then hands the widgets to the ConsentDialogue component on the root and attaches
 * the listeners last, so no handler can run before the component knows its widgets.
 */
#include "kit/mediation/ConsentDialogueTemplates.h"

#include <string>

#include "kit/mediation/ConsentDialogue.h"
#include "kit/mediation/TD_PrivacyConsent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::Tandrel {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Listener ids of the dialog's own bindings.
constexpr int kPrivacyToggleListener = 1;

// Holds all that differs between the two orientations. Control heights, check box sizes and button
// sizes are multiples of fontSize, so changing it resizes more than the text.
struct Layout {
    Vector2 reference;  // canvas reference resolution
    Vector2 panel;      // panel size in canvas units
    float textWidth;
    int fontSize;
};

// Any value other than Portrait gets the landscape figures.
Layout LayoutFor(Shared::Orientation orientation) {
    if (orientation == Shared::Orientation::Portrait) return {{720.0f, 1280.0f}, {640.0f, 900.0f}, 480.0f, 26};
    return {{1280.0f, 720.0f}, {960.0f, 560.0f}, 760.0f, 22};
}

// Both anchors are set to the same point, so sizeDelta is the widget's full size and not a
// difference from its parent's. Callers give the position as the offset of the widget's centre
// from that point.
RectTransform* Place(RectTransform* rect, Vector2 anchor, Vector2 size, Vector2 position) {
    rect->SetAnchors(anchor, anchor);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Text* AddLabel(RectTransform* parent, const std::string& name, const std::string& text, Vector2 anchor,
                       Vector2 size, Vector2 position, int fontSize, engine::TextAnchor alignment) {
    RectTransform* rect = Place(engine::UI::CreateUIObject(name, parent), anchor, size, position);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = Color(0.1f, 0.1f, 0.1f, 1.0f);
    // Labels do not catch taps, so one drawn over a control does not take the tap meant for it.
    // AddToggle turns this back on for its own text.
    label->raycastTarget = false;
    return label;
}

// The image on the button's own object serves as both its fill and its tap area. The caption is a
// child stretched over it, with taps switched off so that they land on the image.
engine::Button* AddButton(RectTransform* parent, const std::string& name, const std::string& caption, Vector2 anchor,
                          Vector2 size, Vector2 position, int fontSize, Color fill) {
    RectTransform* rect = Place(engine::UI::CreateUIObject(name, parent), anchor, size, position);
    auto* background = rect->gameObject()->AddComponent<engine::Image>();
    background->color = fill;
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = background;
    RectTransform* textRect = engine::UI::CreateUIObject("Text", rect);
    textRect->FillParent();
    auto* label = textRect->gameObject()->AddComponent<engine::Text>();
    label->text = caption;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = Color::white();
    label->raycastTarget = false;
    return button;
}

// A check box with its text to the right; the text is written by ConsentDialogue.
engine::Toggle* AddToggle(RectTransform* parent, const std::string& name, Vector2 position, const Layout& layout,
                          engine::Text*& text) {
    const Vector2 center{0.5f, 0.5f};
    // The row is exactly as wide as box, a gap of 16 and text together. In portrait the box is 26
    // * 1.6 = 41.6, so the row is 480 + 41.6 + 16 = 537.6 wide and fits the 640 panel; its height
    // of three boxes leaves room for text of several lines.
    const float box = static_cast<float>(layout.fontSize) * 1.6f;
    const float width = layout.textWidth + box + 16.0f;
    RectTransform* row = Place(engine::UI::CreateUIObject(name, parent), center, {width, box * 3.0f}, position);
    // Anchored to the middle of the row's left edge and moved right by half its width, so the box
    // starts flush with the row.
    RectTransform* boxRect =
        Place(engine::UI::CreateUIObject("Background", row), {0.0f, 0.5f}, {box, box}, {box / 2.0f, 0.0f});
    auto* background = boxRect->gameObject()->AddComponent<engine::Image>();
    background->color = Color(0.85f, 0.85f, 0.85f, 1.0f);
    RectTransform* markRect = engine::UI::CreateUIObject("Checkmark", boxRect);
    markRect->FillParent(box * 0.2f);
    auto* mark = markRect->gameObject()->AddComponent<engine::Image>();
    mark->color = Color(0.0f, 0.0f, 0.5f, 1.0f);
    mark->raycastTarget = false;
    // The toggle sits on the row, the common parent of box and text, so that a tap on either one
    // reaches it.
    auto* toggle = row->gameObject()->AddComponent<engine::Toggle>();
    toggle->targetGraphic = background;
    toggle->graphic = mark;
    // The centre lies half a text width past box and gap. In portrait that is 41.6 + 16 + 240 =
    // 297.6, so the text runs from 57.6 to 537.6, the row's right edge.
    text = AddLabel(row, "Label", "", {0.0f, 0.5f}, {layout.textWidth, box * 3.0f},
                    {box + 16.0f + layout.textWidth / 2.0f, 0.0f}, layout.fontSize, engine::TextAnchor::MiddleLeft);
    text->raycastTarget = true;  // a tap on the text flips the box too: small boxes are hard to hit
    return toggle;
}

}  // namespace

void ConsentDialogueTemplates::Build(engine::GameObject& root, Shared::Orientation orientation) {
    const Layout layout = LayoutFor(orientation);
    auto* rootRect = root.AddComponent<RectTransform>();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = engine::Canvas::kAnswerDialogSortingOrder;  // above the fader too
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = layout.reference;
    // Width and height weigh equally in the scale, so a screen whose shape differs from the
    // reference follows neither dimension alone.
    scaler->matchWidthOrHeight = 0.5f;

    // A dimming backdrop that also keeps taps from reaching the game below.
    RectTransform* backdrop = engine::UI::CreateUIObject("Backdrop", rootRect);
    backdrop->FillParent();
    backdrop->gameObject()->AddComponent<engine::Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);

    const Vector2 center{0.5f, 0.5f};
    // Created after the backdrop so that it is drawn over it and its controls get taps first.
    RectTransform* panel = Place(engine::UI::CreateUIObject("Panel", rootRect), center, layout.panel, {0.0f, 0.0f});
    panel->gameObject()->AddComponent<engine::Image>()->color = Color::white();

    // Heights below are fractions of the panel measured from its centre, where 0.5 is the top
    // edge. The landscape panel (h = 560) is tight: the privacy row is centred at 100.8 and ends
    // at 48, while the policy button is centred at 22.4 and reaches up to 44.4. Check both
    // orientations after changing a fraction or a font size.
    const float h = layout.panel.y;
    const int font = layout.fontSize;
    auto* dialogue = root.AddComponent<ConsentDialogue>();
    AddLabel(panel, "Title", "Your Privacy", center, {layout.textWidth, font * 2.0f}, {0.0f, h * 0.38f}, font + 8,
             engine::TextAnchor::MiddleCenter)
        ->fontStyle = engine::FontStyle::Bold;

    engine::Text* privacyText = nullptr;
    engine::Toggle* privacyToggle = AddToggle(panel, "PrivacyToggle", {0.0f, h * 0.18f}, layout, privacyText);
    engine::Button* policy =
        AddButton(panel, "PrivacyPolicyButton", "Privacy Policy", center, {font * 9.0f, font * 2.0f}, {0.0f, h * 0.04f},
                  font - 2, Color(0.0f, 0.0f, 0.5f, 1.0f));
    engine::Text* consentText = nullptr;
    engine::Toggle* consentToggle = AddToggle(panel, "ConsentToggle", {0.0f, -h * 0.12f}, layout, consentText);
    engine::Button* accept = AddButton(panel, "AcceptButton", "Accept", center, {font * 9.0f, font * 2.4f},
                                       {0.0f, -h * 0.36f}, font, Color(0.1f, 0.55f, 0.2f, 1.0f));
    // Anchored to the panel's top right corner. Moving the centre in by 1.4 font sizes, with half
    // the button being 1.1, leaves a margin of 0.3 font sizes, 6.6 units in landscape.
    engine::Button* close = AddButton(panel, "CloseButton", "X", {1.0f, 1.0f}, {font * 2.2f, font * 2.2f},
                                      {-font * 1.4f, -font * 1.4f}, font, Color(0.5f, 0.5f, 0.5f, 1.0f));

    dialogue->PrivacyToggle = privacyToggle;
    dialogue->PrivacyText = privacyText;
    dialogue->ConsentToggle = consentToggle;
    dialogue->ConsentText = consentText;
    dialogue->AcceptButton = accept;
    dialogue->CloseButton = close;

    // The handler captures a Ref and tests it on each change, so it does nothing once the
    // component is gone. The new state passed in is ignored because CheckConsentStatus takes no
    // argument.
    engine::Ref<ConsentDialogue> bound(dialogue);
    privacyToggle->onValueChanged.AddListener(dialogue, kPrivacyToggleListener, [bound](bool) {
        if (ConsentDialogue* d = bound.get()) d->CheckConsentStatus();
    });
    accept->onClick.AddListener(dialogue, &ConsentDialogue::AcceptConsentStatus);
    close->onClick.AddListener(dialogue, &ConsentDialogue::CloseConsentDialogue);
    policy->onClick.AddListener(dialogue, &ConsentDialogue::OpenPrivacyURL);
}

// Registers both paths without first asking whether they are taken. Each lambda fixes its
// orientation, since a template receives nothing but the root object.
void ConsentDialogueTemplates::Register() {
    engine::Resources::RegisterTemplate(TD_PrivacyConsent::kLandscapeTemplate,
                                        [](engine::GameObject& root) { Build(root, Shared::Orientation::Landscape); });
    engine::Resources::RegisterTemplate(TD_PrivacyConsent::kPortraitTemplate,
                                        [](engine::GameObject& root) { Build(root, Shared::Orientation::Portrait); });
}

// Each path is tested on its own, so a game that supplied just a portrait dialog keeps it and gets
// this landscape one beside it.
void ConsentDialogueTemplates::RegisterIfMissing() {
    if (!engine::Resources::HasTemplate(TD_PrivacyConsent::kLandscapeTemplate))
        engine::Resources::RegisterTemplate(TD_PrivacyConsent::kLandscapeTemplate, [](engine::GameObject& root) {
            Build(root, Shared::Orientation::Landscape);
        });
    if (!engine::Resources::HasTemplate(TD_PrivacyConsent::kPortraitTemplate))
        engine::Resources::RegisterTemplate(TD_PrivacyConsent::kPortraitTemplate, [](engine::GameObject& root) {
            Build(root, Shared::Orientation::Portrait);
        });
}

}  // namespace OrvikInteractive::Tandrel
