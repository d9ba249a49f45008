/*
 * Puts rating, text and texture on ad elements, testing each pointer before it writes, and opens
 * the store page before reporting the tap.
 */
#include "kit/crosspromo/OrvikAdsViewSupport.h"

#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikUtils.h"
#include "platform/app/Application.h"

namespace OrvikInteractive::OrvikAds {

void OrvikAdsViewSupport::SetAppRating(engine::Image* fill, engine::Text* value) {
    // Both values are drawn before the null checks, so a call uses two random draws whichever
    // elements exist; the fill and the count are independent of each other.
    const float amount = OrvikUtils::GetAppRatingFill();
    const std::string text = OrvikUtils::GetAppRatingValue();
    if (fill) fill->SetFillAmount(amount);
    if (value) value->text = text;
}

void OrvikAdsViewSupport::SetText(engine::Text* label, std::string_view text) {
    if (label) label->text = std::string(text);
}

void OrvikAdsViewSupport::SetTexture(engine::RawImage* image, std::shared_ptr<engine::Texture> texture) {
    if (image) image->texture = std::move(texture);
}

void OrvikAdsViewSupport::OpenStorePage(const std::string& appURL, Shared::AdTypes reportedKind,
                                        const std::string& appName) {
    engine::Application::OpenURL(appURL);
    OrvikAdsMediation::CrossPromoAdClicked(reportedKind, appName);
}

}  // namespace OrvikInteractive::OrvikAds
