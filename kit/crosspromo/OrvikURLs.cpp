/*
 * Joins the address of the web settings' "kit" server with one fixed path per function, and keeps
 * no result between calls.
 */
#include "kit/crosspromo/OrvikURLs.h"

#include "platform/web/WebSettings.h"

namespace OrvikInteractive::OrvikAds {

std::string OrvikURLs::AD_BASE() {
    return web::WebSettings::Url(kServerName, kAdBasePath);
}
std::string OrvikURLs::FETCH_CROSSPROMO() {
    return web::WebSettings::Url(kServerName, kFetchCrossPromoPath);
}
std::string OrvikURLs::FETCH_CROSSPROMO_AD() {
    return web::WebSettings::Url(kServerName, kFetchCrossPromoAdPath);
}

}  // namespace OrvikInteractive::OrvikAds
