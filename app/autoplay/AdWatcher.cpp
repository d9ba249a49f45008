/*
 * Counts showings by comparing each frame with the one before: only a change from hidden to shown
 * adds one. Observe looks at the paid ads first, then drops views that are no longer alive and
 * passes the remaining ones to Seen, which keeps their last state in views_. A skipped frame can
 * therefore miss a showing.
 */
#include "app/autoplay/AdWatcher.h"

#include "app/autoplay/UiProbe.h"
#include "kit/crosspromo/OrvikAdsBanner.h"
#include "kit/crosspromo/OrvikAdsIcon.h"
#include "kit/crosspromo/OrvikAdsInterstitial.h"
#include "kit/crosspromo/OrvikAdsInterstitialVideo.h"
#include "kit/crosspromo/OrvikAdsNative.h"
#include "kit/crosspromo/OrvikAdsNativeVideo.h"
#include "kit/crosspromo/OrvikAdsVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"

namespace {
using namespace OrvikInteractive::OrvikAds;

template <class View, class F>
void ForEachView(F&& f) {
    for (View* v : engine::FindObjectsOfType<View>(true)) f(v);
}
}  // namespace

void AdWatcher::Seen(const std::shared_ptr<engine::LifeToken>& life, bool visible) {
    // A new view starts as hidden, so one already on screen counts at once. Shown, shown, hidden,
    // shown makes two.
    auto [it, inserted] = views_.try_emplace(life, false);
    if (visible && !it->second) ++house_;
    it->second = visible;
}

void AdWatcher::Observe() {
    // Paid ads: the local network tells which full-screen ad is open; each opening counts once.
    bool open = false;
    // With any other ad network the cast gives null and no paid ad is counted.
    if (auto* local = dynamic_cast<engine::LocalAdNetwork*>(&engine::Sdk::adNetwork()))
        open = local->fullScreenAd().has_value();
    if (open && !paidOpen_) ++fullScreen_;
    paidOpen_ = open;

    // House ads: every view that comes on screen counts once per showing.
    for (auto it = views_.begin(); it != views_.end();) it = it->first->alive ? std::next(it) : views_.erase(it);
    auto visible = [](engine::Component* c) { return UiProbe::Visible(c->gameObject()) && c->enabled(); };
    ForEachView<OrvikAdsIcon>([&](auto* v) { Seen(v->lifeToken(), visible(v)); });
    ForEachView<OrvikAdsBanner>([&](auto* v) { Seen(v->lifeToken(), visible(v)); });
    ForEachView<OrvikAdsVideo>([&](auto* v) { Seen(v->lifeToken(), visible(v)); });
    ForEachView<OrvikAdsNative>([&](auto* v) { Seen(v->lifeToken(), visible(v)); });
    ForEachView<OrvikAdsNativeVideo>([&](auto* v) { Seen(v->lifeToken(), visible(v)); });

    // Cleared every frame so that a button from an earlier frame is not kept. If several
    // interstitials are visible, the last one visited sets it.
    closeButton_ = nullptr;
    ForEachView<OrvikAdsInterstitial>([&](OrvikAdsInterstitial* v) {
        Seen(v->lifeToken(), visible(v));
        if (visible(v) && v->Components.CloseBtn) closeButton_ = v->Components.CloseBtn.get();
    });
    ForEachView<OrvikAdsInterstitialVideo>([&](OrvikAdsInterstitialVideo* v) {
        Seen(v->lifeToken(), visible(v));
        if (visible(v) && v->Components.CloseBtn) closeButton_ = v->Components.CloseBtn.get();
    });
}
