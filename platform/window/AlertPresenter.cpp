/*
 * Draws the current alert of AlertDialogs and turns button clicks into answers. Update first opens
 * an alert for a new share sheet, then compares the current alert's id with shownId_ and rebuilds
 * the panel only when they differ. A click therefore never removes the panel itself; a later
 * Update does, once the current id has changed. Id 0 means that no alert is shown. Create routes
 * share sheets and review prompts here, and OnDestroy undoes that.
 */
#include "platform/window/AlertPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/AlertDialogs.h"
#include "platform/services/ReviewRequest.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.97f, 0.97f, 0.95f, 1.0f};
constexpr Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Color kButton{0.96f, 0.72f, 0.20f, 1.0f};
constexpr float kPanelWidth = 600.0f;
constexpr float kButtonHeight = 64.0f;

// Both anchors are the same point, so the box keeps its fixed size and position is an offset from
// that point of the parent.
RectTransform* Box(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = UI::CreateUIObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

// Hangs from the parent's top centre, so a negative y moves the label down. It ignores raycasts
// and leaves clicks to what lies behind it.
Text* Label(const std::string& name, RectTransform* parent, const std::string& text, int size, Vector2 position,
            Vector2 extent, FontStyle style = FontStyle::Normal) {
    RectTransform* rt = Box(name, parent, {0.5f, 1.0f}, position, extent);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = style;
    label->color = kInk;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

}  // namespace

AlertPresenter* AlertPresenter::Create() {
    Canvas* canvas = UI::CreateCanvas(kCanvasName);
    canvas->sortingOrder = kSortingOrder;
    SceneManager::DontDestroyOnLoad(canvas->gameObject());
    // The share sheet and the store's review prompt are drawn here too, so they wait for the player.
    ShareSheet::SetAutoComplete(false);
    // No result callback is passed, so neither answer is reported back.
    ReviewRequest::SetHandler([] { AlertDialogs::Show(kReviewTitle, kReviewMessage, {kReviewRate, kReviewLater}); });
    return canvas->gameObject()->AddComponent<AlertPresenter>();
}

void AlertPresenter::OnDestroy() {
    // Without this, share sheets would go on waiting for a player with no presenter left to draw
    // them.
    ShareSheet::SetAutoComplete(true);
    ReviewRequest::SetHandler(nullptr);
}

void AlertPresenter::PresentShareSheet() {
    const OpenShare* share = ShareSheet::current();
    // sharedId_ marks the sheet that already has its alert; without it every Update would open
    // another one for the same sheet.
    if (!share || share->id == sharedId_) return;
    sharedId_ = share->id;
    std::string message = share->content.text;
    // Text "Hi" with link "L" gives "Hi L"; without text the link stands alone, with no leading
    // space.
    if (!share->content.link.empty()) message += (message.empty() ? "" : " ") + share->content.link;
    // The callback captures the id rather than the pointer, as the sheet may be gone by the time
    // the alert is answered.
    const uint64_t id = share->id;
    AlertDialogs::Show(kShareTitle, message, {kShareConfirm, kShareCancel}, [id](const AlertResult& result) {
        const OpenShare* open = ShareSheet::current();
        if (!open || open->id != id) return;
        // Button 0 is kShareConfirm; every other index closes the sheet without sharing.
        ShareSheet::Complete(result.buttonIndex == 0 ? ShareResult::Shared : ShareResult::Closed);
    });
}

void AlertPresenter::Update() {
    PresentShareSheet();
    const AlertDialog* alert = AlertDialogs::currentAlert();
    const uint64_t id = alert ? alert->id : 0;
    // Also ends the frame early when no alert is open and none was drawn, since both ids are then
    // 0.
    if (id == shownId_) return;
    Clear();
    if (id != 0) Build(id);
}

// The panel is a child of the backdrop, so destroying the backdrop takes the whole dialog with it.
void AlertPresenter::Clear() {
    if (GameObject* go = backdrop_.get()) Destroy(go);
    backdrop_ = {};
    panel_ = {};
    shownId_ = 0;
}

void AlertPresenter::Build(uint64_t alertId) {
    const AlertDialog* alert = AlertDialogs::currentAlert();
    if (!alert) return;
    shownId_ = alertId;
    auto* root = gameObject()->GetComponent<RectTransform>();
    RectTransform* backdrop = UI::CreateUIObject("Backdrop", root);
    backdrop->FillParent();
    backdrop->gameObject()->AddComponent<Image>()->color = kDim;  // takes every click off the game below
    backdrop_ = backdrop->gameObject();

    // The message wraps in the panel's width; the panel grows with it.
    Text measure;
    measure.text = alert->message;
    measure.fontSize = 26;
    const float textWidth = kPanelWidth - 60.0f;
    // A preferred width of 1200 over 540 gives ceil(2.22) = 3 lines, so the message is 3 * 36 + 8
    // = 116 high and the panel 70 + 116 + 30 + 64 + 30 = 310. An empty message still gets one
    // line.
    const float lines = std::max(1.0f, std::ceil(measure.preferredWidth() / textWidth));
    const float messageHeight = lines * 36.0f + 8.0f;
    const float height = 70.0f + messageHeight + 30.0f + kButtonHeight + 30.0f;
    RectTransform* panel = Box("AlertPanel", backdrop, {0.5f, 0.5f}, {0.0f, 0.0f}, {kPanelWidth, height});
    panel->gameObject()->AddComponent<Image>()->color = kPanel;
    panel_ = panel;
    Label("Title", panel, alert->title, 32, {0.0f, -45.0f}, {textWidth, 50.0f}, FontStyle::Bold);
    Label("Message", panel, alert->message, 26, {0.0f, -70.0f - messageHeight * 0.5f}, {textWidth, messageHeight});

    const size_t count = alert->buttons.size();
    const float gap = 24.0f;
    // Two buttons would get (540 - 24) / 2 = 258 each and are capped at 240; three get (540 - 48)
    // / 3 = 164.
    const float width = std::min(240.0f, (textWidth - gap * static_cast<float>(count - 1)) / static_cast<float>(count));
    for (size_t i = 0; i < count; ++i) {
        // Centres the row: two buttons of width 240 sit at x = -132 and x = 132.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * (width + gap);
        RectTransform* rt = Box("Button " + alert->buttons[i], panel, {0.5f, 0.0f}, {x, 30.0f + kButtonHeight * 0.5f},
                                {width, kButtonHeight});
        rt->gameObject()->AddComponent<Image>()->color = kButton;
        auto* button = rt->gameObject()->AddComponent<Button>();
        RectTransform* caption = UI::CreateUIObject("Text", rt);
        caption->FillParent();
        auto* text = caption->gameObject()->AddComponent<Text>();
        text->text = alert->buttons[i];
        text->fontSize = 26;
        text->fontStyle = FontStyle::Bold;
        text->color = kInk;
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        const int index = static_cast<int>(i);
        button->onClick.AddListener(this, index, [index, alertId] {
            // A stale click (the alert was answered elsewhere this frame) must not answer the next one.
            const AlertDialog* current = AlertDialogs::currentAlert();
            if (current && current->id == alertId) AlertDialogs::Press(index);
        });
    }
}

}  // namespace engine
