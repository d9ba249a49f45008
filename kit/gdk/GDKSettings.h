#pragma once
// GDKSettings is the game development kit's one settings asset: the project's identity on the maker's kit
// server, store and social links, the ad, cross-promotion, test-ad and log switches, pause and fade
// settings, player locks and the ad placement of each screen. It is shipped as the resource
// "OrvikInteractive/RozoVuvOze/GDKSettings" and loaded once, on first use of Instance(); a missing or
// unreadable asset gives the defaults below (logged). The project sync overrides some switches and the
// placement list in memory from the kit server's answers; nothing is ever written back, so each start
// begins with the shipped values.
//
// The developer signature is a secret: the asset may ship a default, the setting "kit.developerSignature"
// (--set kit.developerSignature=...) replaces it, and no code logs it.
//
// The validation operations serve the settings editor and the start-up identity checks; each returns true
// when valid and otherwise puts the editor's message into its message argument.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/gdk/AdPlacements.h"
#include "kit/gdk/CampaignType.h"
#include "kit/shared/Enumerations.h"

namespace OrvikInteractive::RozoVuvOze {

class GDKSettings {
public:
    static constexpr const char* kResourcePath = "OrvikInteractive/RozoVuvOze/GDKSettings";
    static constexpr const char* kAssetName = "GDKSettings";
    static constexpr const char* kAssetFolder = "Resources/OrvikInteractive/RozoVuvOze";
    static constexpr const char* kAssetExtension = ".asset";
    static constexpr const char* kSignatureSetting = "kit.developerSignature";
    static constexpr const char* kNotFetched = "Not Fetched";
    static constexpr const char* kUdpRateUs = "UPD RateUs";
    static constexpr size_t kMinSignatureLength = 35;
    static constexpr size_t kMaxSignatureLength = 55;

    // Review-link prefixes of SetRateUsURLs; the application identifier or the Apple id is appended.
    static constexpr std::string_view kRateUsGooglePrefix = "market://details?id=";
    static constexpr std::string_view kRateUsAmazonPrefix = "amzn://apps/android?p=";
    static constexpr std::string_view kRateUsApplePrefix = "https://apps.apple.com/us/app/id";

    // The settings, in the asset's order.
    std::string UserSignature;
    int ProjectID = 0;
    std::string ProjectName;
    std::string CompanyName;
    std::string BundleIdentifier;
    std::string AppleID;
    std::string ProjectVersion;
    Shared::Brands Brand = Shared::Brands::Tarnwick;
    Shared::ProjectCategory Category = Shared::ProjectCategory::Action;
    Shared::Platforms Platform = Shared::Platforms::Google;
    std::string Icon;  // resource path of the game's icon; empty when none is set
    bool EnableAdvertisements = false;
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;
    ::OrvikInteractive::RozoVuvOze::CampaignType CampaignType =
        ::OrvikInteractive::RozoVuvOze::CampaignType::LocalCampaign;
    ::OrvikInteractive::RozoVuvOze::CampaignType ReceiveUniversalAds =
        ::OrvikInteractive::RozoVuvOze::CampaignType::UniversalCampaign;
    bool EnableLogs = false;
    std::string RateUs_Google = kNotFetched;
    std::string RateUs_Amazon = kNotFetched;
    std::string RateUs_Apple = kNotFetched;
    std::string MoreGames_Google = kNotFetched;
    std::string MoreGames_Amazon = kNotFetched;
    std::string MoreGames_Apple = kNotFetched;
    std::string SocialMedia_Facebook = kNotFetched;
    std::string SocialMedia_Instagram = kNotFetched;
    std::string SocialMedia_Youtube = kNotFetched;
    std::string PromoText_1;
    std::string PromoText_2;
    std::string PromoText_3;
    std::vector<std::string> InterstitialAds;  // resource paths of the game's own creatives
    std::vector<std::string> InterstitialVideoAds;
    std::vector<std::string> VideoAds;
    bool FadeTransition = true;
    float FadeSpeed = 1.5f;
    float DefaultTimeScale = 1.0f;
    float PauseTimeScale = 0.01f;  // not 0: paused screens still animate
    bool LockLevels = true;
    int PlayableLevels = 10;
    bool LockPlayers = true;
    int TotalPlayers = 3;
    std::vector<AdPlacements> AdPlacement;

    // The shipped asset, loaded on first use. Main thread only.
    static GDKSettings& Instance();
    // Forgets the loaded asset, so the next Instance() loads it again. For tests.
    static void ResetInstance();
    // Reads an asset text onto `settings`: members present replace the values, members absent keep them.
    // Enumerations may be given by member name or number; a value that is no member is logged and skipped,
    // as is a placement entry naming one. False (and `settings` untouched) when the text is not a JSON
    // object. Never logs the signature.
    static bool LoadFromText(std::string_view text, GDKSettings& settings);

    static std::string GetSignature() { return Instance().UserSignature; }
    static int GetProjectID() { return Instance().ProjectID; }
    static Shared::Platforms GetPlatform() { return Instance().Platform; }
    static Shared::Brands GetBrand() { return Instance().Brand; }
    static bool IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
    static bool IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
    static bool EnableFadeTransition() { return Instance().FadeTransition; }
    static float GetFadeSpeed() { return Instance().FadeSpeed; }
    static float GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
    static float GetPauseTimeScale() { return Instance().PauseTimeScale; }
    static int GetPlayableLevels() { return Instance().PlayableLevels; }
    static bool GetLockLevels() { return Instance().LockLevels; }
    static int GetTotalPlayers() { return Instance().TotalPlayers; }
    static bool GetLockPlayers() { return Instance().LockPlayers; }
    static std::string GetFacebookURL() { return Instance().SocialMedia_Facebook; }
    static std::string GetInstagramURL() { return Instance().SocialMedia_Instagram; }
    static std::string GetYoutubeURL() { return Instance().SocialMedia_Youtube; }

    // The review link of the current platform; on UDP the text "UPD RateUs".
    static std::string GetRateUsURL();
    // The maker's store page on the current platform; nullopt on UDP.
    static std::optional<std::string> GetMoreGamesURL();

    // The first placement of that name, whether or not its Use is set; nullopt when the list has none.
    static std::optional<AdPlacements> GetPlacementByName(Shared::PlacementNames placementName);

    // The kit server's project switches, applied in memory in this order.
    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                        bool enableLogs, ::OrvikInteractive::RozoVuvOze::CampaignType campaignType,
                                        ::OrvikInteractive::RozoVuvOze::CampaignType campaignOverride);
    // Replaces the whole placement list (an empty list included); entries are never merged.
    static void OverridePlacements(std::vector<AdPlacements> placements);
    // Publishes the identity and switches to SharedUtils; UDP builds publish Google.
    static void OverrideSharedData();
    static void SetTotalPlayers(int PlayersCount);
    // Builds the three review links from the application identifier and AppleID.
    static void SetRateUsURLs();

    static bool ValidateSignature(std::string_view signature, std::string& errorMessage);
    static bool ValidateBundleIdentifier(Shared::Brands brand, std::string& errorMessage);
    // The settings' Brand against the application's identifier.
    static bool IsBundleIDValid();
    // `identifier` must contain the brand's member name in lower case ("pellgrove" for Pellgrove).
    static bool IsBundleIDValid(Shared::Brands brand, std::string_view identifier);
    static bool ValidateAppleID(std::string_view ID, std::string& msg);
    static bool VerifyIcon(std::string_view icon, std::string& msg);
    static bool ValidateIcon(std::string_view icon);
    static bool VerifyStatements(std::string_view statement, std::string& msg);
    static bool VerifyInterstitialAds(const std::vector<std::string>& Interstitial, std::string& msg);
    static bool ValidateInterstitial(const std::vector<std::string>& Interstitials);
    static bool VerifyInterstitialVideoAds(const std::vector<std::string>& Video, std::string& msg);
    static bool VerifyVideoAds(const std::vector<std::string>& Video, std::string& msg);
    static bool ValidateVideo(const std::vector<std::string>& Videos);
    static bool ValidateInterstitialVideo(const std::vector<std::string>& Videos);

    // Editor hooks; the run time has nothing to do for them.
    static void GetIcon() {}
    static void GetInterstitialAds() {}
    static void GetInterstitialVideoAds() {}
    static void GetVideoAds() {}

    template <class V>
    void Visit(V& v) {
        v("UserSignature", UserSignature);
        v("ProjectID", ProjectID);
        v("ProjectName", ProjectName);
        v("CompanyName", CompanyName);
        v("BundleIdentifier", BundleIdentifier);
        v("AppleID", AppleID);
        v("ProjectVersion", ProjectVersion);
        v("Brand", Brand);
        v("Category", Category);
        v("Platform", Platform);
        v("Icon", Icon);
        v("EnableAdvertisements", EnableAdvertisements);
        v("EnableTestAds", EnableTestAds);
        v("EnableCrossPromo", EnableCrossPromo);
        v("CampaignType", CampaignType);
        v("ReceiveUniversalAds", ReceiveUniversalAds);
        v("EnableLogs", EnableLogs);
        v("RateUs_Google", RateUs_Google);
        v("RateUs_Amazon", RateUs_Amazon);
        v("RateUs_Apple", RateUs_Apple);
        v("MoreGames_Google", MoreGames_Google);
        v("MoreGames_Amazon", MoreGames_Amazon);
        v("MoreGames_Apple", MoreGames_Apple);
        v("SocialMedia_Facebook", SocialMedia_Facebook);
        v("SocialMedia_Instagram", SocialMedia_Instagram);
        v("SocialMedia_Youtube", SocialMedia_Youtube);
        v("PromoText_1", PromoText_1);
        v("PromoText_2", PromoText_2);
        v("PromoText_3", PromoText_3);
        v("InterstitialAds", InterstitialAds);
        v("InterstitialVideoAds", InterstitialVideoAds);
        v("VideoAds", VideoAds);
        v("FadeTransition", FadeTransition);
        v("FadeSpeed", FadeSpeed);
        v("DefaultTimeScale", DefaultTimeScale);
        v("PauseTimeScale", PauseTimeScale);
        v("LockLevels", LockLevels);
        v("PlayableLevels", PlayableLevels);
        v("LockPlayers", LockPlayers);
        v("TotalPlayers", TotalPlayers);
        v("AdPlacement", AdPlacement);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
