#pragma once
// The kit server addresses of the cross-promotion: the project list, the ad-file list and the prefix of
// every media file. The base address is the "kit" server of the web settings, so each is read when used.
#include <string>
#include <string_view>

namespace OrvikInteractive::OrvikAds {

class OrvikURLs {
public:
    static constexpr const char* kServerName = "kit";
    static constexpr std::string_view kAdBasePath = "/orvikads/ads/";
    static constexpr std::string_view kFetchCrossPromoPath = "/orvikads/scripts/fetchcpproject.php";
    static constexpr std::string_view kFetchCrossPromoAdPath = "/orvikads/scripts/fetchcpadurl.php";

    static std::string AD_BASE();
    static std::string FETCH_CROSSPROMO();
    static std::string FETCH_CROSSPROMO_AD();
};

}  // namespace OrvikInteractive::OrvikAds
