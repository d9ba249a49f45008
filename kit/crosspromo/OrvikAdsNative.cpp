/*
 * Builds a still card from the owner's native textures and the texts passed in. Both creation
 * methods store the owner first and then share BuildAd; the positioned one goes on to move the
 * card. No timer or event runs afterwards, so the content changes only through another call.
 */
#include "kit/crosspromo/OrvikAdsNative.h"

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Texture2D.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

void OrvikAdsNative::BuildAd(const std::string& name, const std::string& promo, const std::string& url) {
    appURL = url;
    appName = name;
    // The textures come from the stored owner, so _orvikAds must be set before this method runs.
    // Without an owner both pictures are set to null while the texts are still filled in.
    OrvikAds* owner = _orvikAds.get();
    Support::SetTexture(Components.Icon, owner ? owner->nativeIcon : nullptr);
    Support::SetTexture(Components.AdImage, owner ? owner->nativeAdImage : nullptr);
    Support::SetText(Components.Name, name);
    Support::SetText(Components.PromoText, promo);
    SetAppRating();
    Support::BindOnce(Components.DownloadBtn.get(), this, &OrvikAdsNative::OpenURL);
    // Reported on each build, so rebuilding the same view counts as another display.
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::NATIVE, appName);
}

void OrvikAdsNative::CreateAd(OrvikAds* orvikAds, const std::string& name, const std::string& promo,
                              const std::string& url) {
    _orvikAds = orvikAds;
    BuildAd(name, promo, url);
}

void OrvikAdsNative::CreateAdWithPosition(OrvikAds* orvikAds, float PosX, float PosY, const std::string& name,
                                          const std::string& promo, const std::string& url) {
    _orvikAds = orvikAds;
    BuildAd(name, promo, url);
    // The template names the rectangle to place; a view without one is placed as a whole.
    if (!NativeObject) NativeObject = GetComponent<engine::RectTransform>();
    // With no rectangle to be found the card stays where it is, already built and reported.
    if (engine::RectTransform* rect = NativeObject.get()) {
        rect->SetPosition(engine::Vector3(PosX, PosY, 0.0f));
        // Clears any rotation, so the card ends up upright whatever it had before.
        rect->transform()->SetRotation(engine::Quat::identity());
    }
}

void OrvikAdsNative::SetAppRating() {
    Support::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvikAdsNative::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::NATIVE, appName);
}

}  // namespace OrvikInteractive::OrvikAds
