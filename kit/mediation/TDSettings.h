#pragma once
// TDSettings is the ad mediation layer's settings asset: the developer signature and store platform used to
// fetch the project's ad ids from the kit server, the ad network SDK's app key per store, the analytics and
// install-attribution keys, the banner size and position, the minimum delay between full-screen ads, the
// switches of the seven house-ad kinds, and the switch of the ad network SDK's integration check.
//
// It is shipped as the resource "OrvikInteractive/Tandrel/TDSettings" and loaded once, on first use of
// Instance(); a missing or unusable asset gives a fresh one with the defaults below (logged). The mediation
// facade replaces the ids, keys and banner values in memory with the kit server's (SetMediationDataFromServer);
// nothing is written back, so every start begins with the shipped values.
//
// Secrets: the signature and every key and id may be shipped in the asset as defaults and replaced by
// settings ("kit.developerSignature", "td.attributionApiKey"); no code logs any of them, and loading
// reports problems by member name only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/mediation/AdIdData.h"
#include "kit/mediation/AdIds.h"
#include "kit/mediation/AdMobIDs.h"
#include "kit/mediation/BannerData.h"
#include "kit/mediation/BannerSizes.h"
#include "kit/mediation/GameAnalyticsIDs.h"
#include "kit/shared/Enumerations.h"
#include "kit/shared/MediationData.h"
#include "platform/sdk/AdTypes.h"

namespace OrvikInteractive::Tandrel {

class TDSettings {
public:
    static constexpr const char* kResourcePath = "OrvikInteractive/Tandrel/TDSettings";
    static constexpr const char* kAssetName = "TDSettings";
    static constexpr const char* kAssetFolder = "Resources/OrvikInteractive/Tandrel";
    static constexpr const char* kAssetExtension = ".asset";
    static constexpr const char* kSignatureSetting = "kit.developerSignature";
    static constexpr const char* kAttributionKeySetting = "td.attributionApiKey";
    static constexpr size_t kMinSignatureLength = 35;
    static constexpr size_t kMaxSignatureLength = 55;
    static constexpr int kBannerTop = 1;
    static constexpr int kBannerBottom = 2;

    static constexpr const char* kWrongBrandMessage = "Please choose corret Brand for this project !";
    static constexpr const char* kNoSignatureMessage = "Please provide your user signature !";
    static constexpr const char* kInvalidSignatureMessage = "Please provide a valid user signature !";

    // The settings, in the asset's order.
    bool EnablePlugin = false;
    std::string UserSignature;
    std::string BundleIdentifier;
    Shared::Brands Brand = Shared::Brands::Tarnwick;
    Shared::Platforms Platform = Shared::Platforms::Google;
    float AdDelay = 30.0f;  // seconds of real time before the first and between two full-screen ads
    std::string MEDKEY_Google;
    std::string MEDKEY_Amazon;
    std::string MEDKEY_Apple;
    AdMobIDs AdmobIDs_Google;
    AdMobIDs AdmobIDs_Amazon;
    AdMobIDs AdmobIDs_Apple;
    std::string Facebook_AppID;
    std::string FramePlay_GameID;
    std::string FramePlay_APIKey;
    GameAnalyticsIDs GameAnalyticsIDs_Google;
    GameAnalyticsIDs GameAnalyticsIDs_Amazon;
    GameAnalyticsIDs GameAnalyticsIDs_Apple;
    // The install-attribution SDK's API key (32 upper-case letters and digits).
    std::string AttributionApiKey;
    // Received from the kit server; not part of the shipped asset.
    AdIds Google_IDs;
    AdIds Amazon_IDs;
    AdIds Apple_IDs;
    BannerData banner_Google;
    BannerData banner_Apple;
    BannerData banner_Amazon;
    std::string error;  // the last message of the id-fetch validation
    std::vector<std::string> SKAdNetworkIDs;
    BannerSizes BannerSize = BannerSizes::SMART;
    int BannerPosition = kBannerBottom;
    bool enableIconAd = false;
    bool enableBannerAd = false;
    bool enableInterstitialAd = true;
    bool enableIntersitialVideoAd = true;
    bool enableVideoAd = true;
    bool enableNativeAd = true;
    bool enableNativeVideoAd = true;
    bool Logs = false;
    bool Validation = false;

    // The shipped asset, loaded on first use. Main thread only.
    static TDSettings& Instance();
    // Forgets the loaded asset so the next Instance() loads it again. For tests.
    static void ResetInstance();
    // Reads an asset text onto `settings`: members present replace the values, absent ones keep them.
    // Brand, Platform and BannerSize may be member names or numbers; a value that is no member is logged by
    // member name and skipped. False (and `settings` untouched) when the text is not a JSON object.
    static bool LoadFromText(std::string_view text, TDSettings& settings);

    static std::string GetSignature() { return Instance().UserSignature; }
    static Shared::Platforms GetPlatform() { return Instance().Platform; }
    static Shared::Brands GetBrand() { return Instance().Brand; }
    static bool GetLogs() { return Instance().Logs; }
    static bool GetValidation() { return Instance().Validation; }
    static std::string GetFacebookKey() { return Instance().Facebook_AppID; }
    static float GetAdTimer() { return Instance().AdDelay; }
    static std::string GetMediationKey_Google() { return Instance().MEDKEY_Google; }
    static std::string GetMediationKey_Apple() { return Instance().MEDKEY_Apple; }
    static std::string GetAttributionApiKey() { return Instance().AttributionApiKey; }
    // AdmobIDs_Google for Google and Amazon, AdmobIDs_Apple for Apple, empty for UDP.
    static std::string GetAdmobAppID();
    // The analytics key pair of the current store: the Apple pair on Apple, the Google pair otherwise
    // (the analytics SDK has an Android and an iOS slot; Amazon builds are Android builds).
    static GameAnalyticsIDs GetGameAnalyticsIDs();
    // The SDK's size of the same name; a number that is no BannerSizes member is requested as SMART.
    static engine::AdBannerSize GetBannerSize();
    // Top for 1; bottom for 2 and for any other number, which no SDK position could show.
    static engine::AdBannerPosition GetBannerPosition();

    static bool EnableIconAd() { return Instance().enableIconAd; }
    static bool EnableBannerAd() { return Instance().enableBannerAd; }
    static bool EnableInterstitialAd() { return Instance().enableInterstitialAd; }
    static bool EnableIntersitialVideoAd() { return Instance().enableIntersitialVideoAd; }
    static bool EnableVideoAd() { return Instance().enableVideoAd; }
    static bool EnableNativeAd() { return Instance().enableNativeAd; }
    static bool EnableNativeVideoAd() { return Instance().enableNativeVideoAd; }

    static void SetBrand(Shared::Brands brand) { Instance().Brand = brand; }
    static void SetPlatform(Shared::Platforms platform) { Instance().Platform = platform; }

    // "Google", "Amazon" and "Apple" records set the store's mediation key; others are ignored.
    static void OverrideMediationKeys(const std::vector<Shared::MediationData>& data);
    // Applies the mediation-data reply: stores the records per store, then SetMediationIDs and
    // SetBannerValues.
    static void SetMediationDataFromServer(const std::vector<BannerData>& bannerData,
                                           const std::vector<AdIdData>& adIdData);
    static void SetMediationIDs();
    static void SetBannerValues();

    bool CanSyncMediationKey() const;
    // The id-fetch validation: a signature of 35 to 55 characters and an application identifier that
    // names the brand. Sets `error` when the brand check fails for one of the four brands.
    bool CanGetIDs();
    // `signature` nullopt: none was given at all.
    bool ValidateSignature(std::optional<std::string_view> signature, std::string& errorMessage) const;
    bool ValidateBrand(Shared::Brands brand, std::string& errorMessage) const;

    // Editor operations; the run time has nothing to do for them.
    static void TogglePluginState() {}
    static void SetScriptDefineSymbols(std::string_view Symbol, bool isActive) {}
    static void GetMediationKeys() {}
    static void ResetTD() {}
    static void FetchMediationDataFromServer() {}
    static void GetSKAdNetworkIDs() {}

    template <class V>
    void Visit(V& v) {
        v("EnablePlugin", EnablePlugin);
        v("UserSignature", UserSignature);
        v("BundleIdentifier", BundleIdentifier);
        v("Brand", Brand);
        v("Platform", Platform);
        v("AdDelay", AdDelay);
        v("MEDKEY_Google", MEDKEY_Google);
        v("MEDKEY_Amazon", MEDKEY_Amazon);
        v("MEDKEY_Apple", MEDKEY_Apple);
        v("AdmobIDs_Google", AdmobIDs_Google);
        v("AdmobIDs_Amazon", AdmobIDs_Amazon);
        v("AdmobIDs_Apple", AdmobIDs_Apple);
        v("Facebook_AppID", Facebook_AppID);
        v("FramePlay_GameID", FramePlay_GameID);
        v("FramePlay_APIKey", FramePlay_APIKey);
        v("GameAnalyticsIDs_Google", GameAnalyticsIDs_Google);
        v("GameAnalyticsIDs_Amazon", GameAnalyticsIDs_Amazon);
        v("GameAnalyticsIDs_Apple", GameAnalyticsIDs_Apple);
        v("AttributionApiKey", AttributionApiKey);
        v("SKAdNetworkIDs", SKAdNetworkIDs);
        v("BannerSize", BannerSize);
        v("BannerPosition", BannerPosition);
        v("enableIconAd", enableIconAd);
        v("enableBannerAd", enableBannerAd);
        v("enableInterstitialAd", enableInterstitialAd);
        v("enableIntersitialVideoAd", enableIntersitialVideoAd);
        v("enableVideoAd", enableVideoAd);
        v("enableNativeAd", enableNativeAd);
        v("enableNativeVideoAd", enableNativeVideoAd);
        v("Logs", Logs);
        v("Validation", Validation);
    }
};

}  // namespace OrvikInteractive::Tandrel
