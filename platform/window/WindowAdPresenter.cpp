/*
 * Draws the test banner and the full-screen test ad on overlay canvases of their own and decides
 * whether a closed ad counts as watched. The ad in progress lives in open_, which ShowFullScreen
 * fills, Update reads to run the countdown, and Close or the automatic close empties. However the
 * ad ends, its callback is moved out, the view destroyed and open_ reset before the callback runs.
 * Update has to be called regularly with real time, since the countdown and the automatic close
 * advance only there.
 */
#include "platform/window/WindowAdPresenter.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/sdk/HeadlessAdPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {

constexpr Color kBannerColor{0.16f, 0.18f, 0.22f, 0.97f};
constexpr Color kAdColor{0.10f, 0.11f, 0.14f, 1.0f};
constexpr Color kMarkColor{0.98f, 0.82f, 0.25f, 1.0f};
constexpr Color kPaper{0.97f, 0.97f, 0.95f, 1.0f};

GameObject* OverlayCanvas(const char* name, int sortingOrder) {
    Canvas* canvas = UI::CreateCanvas(name);
    canvas->sortingOrder = sortingOrder;
    SceneManager::DontDestroyOnLoad(canvas->gameObject());
    return canvas->gameObject();
}

// The anchor doubles as the pivot, so the position is measured between matching points of box and
// parent. The close button, with anchor (1, 1) and position (-24, -24), has its top right corner
// 24 units inside the backdrop's.
RectTransform* Box(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = UI::CreateUIObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Caption(RectTransform* rt, const std::string& text, int size, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Bold) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = style;
    label->color = color;
    label->alignment = alignment;
    // Labels stay out of hit tests, so they take no presses from what lies behind them.
    label->raycastTarget = false;
    return label;
}

}  // namespace

// Without a running engine the time is the one last given to Update. openedAt comes from here and
// Update subtracts it from its own argument, so both must be on the same clock.
double WindowAdPresenter::Now() const {
    return Engine::HasCurrent() ? Time::realtimeSinceStartup() : now_;
}

void WindowAdPresenter::ShowBanner(AdBannerSize, AdBannerPosition position) {
    // Showing again replaces the strip, so a change of position never leaves two. The requested
    // size is ignored.
    if (GameObject* old = banner_.get()) Destroy(old);
    GameObject* go = OverlayCanvas(kBannerName, kBannerSortingOrder);
    banner_ = go;
    auto* root = go->GetComponent<RectTransform>();
    const bool top = position == AdBannerPosition::TOP;
    RectTransform* strip = UI::CreateUIObject("Strip", root);
    // The anchors span the full width and sizeDelta adds 0 to it, so the strip follows the canvas
    // width. The pivot on the same edge keeps its whole height on screen.
    strip->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
    strip->pivot = {0.5f, top ? 1.0f : 0.0f};
    strip->sizeDelta = {0.0f, kBannerHeight};
    strip->SetAnchoredPosition({0.0f, 0.0f});
    strip->gameObject()->AddComponent<Image>()->color = kBannerColor;
    Caption(Box("Mark", strip, {0.0f, 0.5f}, {16.0f, 0.0f}, {90.0f, 36.0f}), "TEST AD", 18, kMarkColor);
    Caption(Box("Text", strip, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, kBannerHeight}), "Banner of the local ad network",
            22, kPaper, TextAnchor::MiddleCenter, FontStyle::Normal);
}

void WindowAdPresenter::HideBanner() {
    if (GameObject* old = banner_.get()) Destroy(old);
    banner_ = {};
}

bool WindowAdPresenter::bannerVisible() const {
    GameObject* go = banner_.get();
    return go && !go->IsDestroyed() && go->activeSelf();
}

void WindowAdPresenter::ShowFullScreen(AdFormat format, AdClosedCallback onClosed) {
    // An ad that gets replaced reports false, however long it was shown.
    if (open_) {
        Log::Warning(std::string("AdPresenter: a ") + AdFormatName(format) + " opened over an open ad");
        auto previous = std::move(open_->onClosed);
        if (GameObject* view = open_->view.get()) Destroy(view);
        open_.reset();
        if (previous) previous(false);
    }
    open_ = Open{};  // not emplace(): Clang 14 sees the nested type as not yet constructible here
    open_->format = format;
    open_->onClosed = std::move(onClosed);
    open_->openedAt = Now();
    BuildFullScreen(*open_);
}

void WindowAdPresenter::BuildFullScreen(Open& open) {
    GameObject* go = OverlayCanvas(kFullScreenName, kFullScreenSortingOrder);
    open.view = go;
    auto* root = go->GetComponent<RectTransform>();
    RectTransform* backdrop = UI::CreateUIObject("Backdrop", root);
    backdrop->FillParent();
    backdrop->gameObject()->AddComponent<Image>()->color = kAdColor;
    const bool rewarded = open.format == AdFormat::RewardedVideo;
    Caption(Box("Mark", backdrop, {0.5f, 0.5f}, {0.0f, 90.0f}, {680.0f, 110.0f}), "TEST AD", 84, kMarkColor);
    Caption(Box("Kind", backdrop, {0.5f, 0.5f}, {0.0f, -10.0f}, {680.0f, 50.0f}),
            std::string(rewarded ? "Rewarded video" : "Interstitial") + " of the local ad network", 28, kPaper,
            TextAnchor::MiddleCenter, FontStyle::Normal);
    // Only a rewarded ad has a countdown; its text is empty until the first Update. For an
    // interstitial the reference stays null and Update skips it.
    if (rewarded)
        open.countdown = Caption(Box("Countdown", backdrop, {0.5f, 0.5f}, {0.0f, -80.0f}, {680.0f, 44.0f}), "", 26,
                                 kPaper, TextAnchor::MiddleCenter, FontStyle::Normal);

    RectTransform* close = Box("Close", backdrop, {1.0f, 1.0f}, {-24.0f, -24.0f}, {84.0f, 84.0f});
    close->gameObject()->AddComponent<Image>()->color = kPaper;
    Caption(close, "X", 40, kAdColor);
    auto* button = close->gameObject()->AddComponent<Button>();
    // A weak pointer keeps the button from prolonging the presenter's life, and a click after the
    // presenter is gone does nothing. It requires the presenter to be owned by a shared_ptr.
    std::weak_ptr<WindowAdPresenter> self = weak_from_this();
    button->onClick.AddListener([self] {
        if (auto presenter = self.lock()) presenter->Close();
    });
}

void WindowAdPresenter::Close() {
    if (!open_) return;
    // An interstitial counts as watched at any time. A rewarded video opened at 12.0 reports false
    // when closed at 16.9 and true from 17.0 on.
    const bool watched = open_->format != AdFormat::RewardedVideo || Now() - open_->openedAt >= kRewardSeconds;
    auto onClosed = std::move(open_->onClosed);
    if (GameObject* view = open_->view.get()) Destroy(view);
    // Reset before the callback, so that it finds no ad open and may show the next one.
    open_.reset();
    if (onClosed) onClosed(watched);
}

void WindowAdPresenter::Update(double realtimeSeconds) {
    now_ = realtimeSeconds;
    if (!open_) return;
    const double shown = realtimeSeconds - open_->openedAt;
    if (Text* countdown = open_->countdown.get()) {
        // Rounding up keeps "1 s" on display until the full time has passed: 4.3 s shown leaves
        // 0.7, which reads 1, and 5.0 s leaves 0, which reads as earned.
        const int left = static_cast<int>(std::ceil(kRewardSeconds - shown));
        countdown->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned: close the ad";
    }
    // This path reports true without looking at kRewardSeconds, so a setting of 1 earns a rewarded
    // video after one second.
    if (Settings::Has(HeadlessAdPresenter::kAutoCloseSetting) &&
        shown >= Settings::GetFloat(HeadlessAdPresenter::kAutoCloseSetting, 0.0f)) {
        auto onClosed = std::move(open_->onClosed);
        if (GameObject* view = open_->view.get()) Destroy(view);
        open_.reset();
        if (onClosed) onClosed(true);
    }
}

}  // namespace engine
