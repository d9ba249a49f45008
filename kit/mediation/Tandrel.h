#pragma once
// Tandrel is the one persistent component through which the game reaches paid ads, house ads and analytics.
// It owns the full-screen-ad timer (real time, so a paused game does not stretch it), starts the privacy
// consent step once, fetches the project's ad ids from the kit server, starts the ad network SDK with the
// current store's key, keeps a banner and an interstitial loaded, and then starts the cross-promotion
// component and the analytics bridge on its own object. The game's screens reach it through AdsManager;
// only the project sync (through GDK_Initializer's mediation hook), the main menu's privacy button and the
// house-ad views call it directly.
//
// It sits on a scene object named "Tandrel" that survives scene loads; the game bridge creates that object
// with CreateIfMissing() when the scene holds none, and a second copy destroys itself at once.
//
// The cross-promotion component lives in a module above this one: it registers a factory with
// RegisterCrossPromotion, and until one is registered the mediation starts without house ads and the
// house-ad wrappers do nothing (returning false where they answer).
//
// The host's pause and resume (engine::Application::applicationPause) reach OnApplicationPause, which
// passes them to the ad network SDK.
//
// SDK events arrive on the main thread from the engine's frame. Log lines go through the "Brannock: "
// operations of SharedUtils; no key, id or signature is ever part of them.
#include <memory>
#include <string>
#include <string_view>

#include "kit/mediation/ICrossPromotion.h"
#include "kit/shared/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/Routine.h"

namespace engine {
class IAdNetworkSdk;
class IAttributionClient;
struct AdError;
struct AdPlacementInfo;
}  // namespace engine

namespace OrvikInteractive::Tandrel {

class TD_PrivacyConsent;
class TD_GameAnalytics;

class Tandrel : public engine::Component {
public:
    static constexpr const char* kObjectName = "Tandrel";
    static constexpr const char* kMediationDataPath = "/em/fetchServerAdIds.php";

    static constexpr const char* kInitializingMediation = "Initializing Mediation!";
    static constexpr const char* kFetchingMediationData = "Fetching mediation data from server !";
    static constexpr const char* kNoMediationData = "Mediation data is not available on the server for this project!";
    static constexpr const char* kMediationDataFetched = "Mediation data fetched from server !";
    static constexpr const char* kEmptyMediationKey = "Mediation key is empty. Aborting initialization !";
    static constexpr const char* kInitializingCrosspromo = "Initializing Crosspromo!";
    static constexpr const char* kInitializingAnalytics = "Initializing Analytics !";
    static constexpr const char* kInterstitialTooEarly = "Cannot show interstitial before 30 seconds !";
    static constexpr const char* kCrosspromoInterstitialTooEarly =
        "Cannot show crosspromo interstitial before 30 seconds !";

    // The single live component, or null.
    static Tandrel* Instance();
    // The live component; when the loaded scenes hold none, a new "Tandrel" object carrying one.
    static Tandrel* CreateIfMissing();
    // The cross-promotion module's factory (null: none). Takes effect at the next mediation start.
    static void RegisterCrossPromotion(CrossPromotionFactory factory);
    // Initialize() on the live component; a kit warning when there is none. The project sync's hook.
    static void InitializeInstance();
    // canShowAd of the live component; false when there is none.
    static bool CanShowAd();
    // Applies the text of a successful mediation-data reply: the two record lines go to
    // TDSettings::SetMediationDataFromServer; error texts and unreadable records are logged and change
    // nothing. False when the SDK must not be started on it (a reply of fewer than two lines).
    static bool ApplyMediationDataReply(std::string_view reply);

    static inline engine::PerEngine<engine::Event<>> OnBannerAdLoaded;
    static inline engine::PerEngine<engine::Event<>> OnRewardedVideoCompleted;

    bool IsInitialized = false;  // the ad network SDK was started with a non-empty key
    bool ConsentGiven = false;   // the consent value passed to the SDK
    bool isBannerLoaded = false;
    bool isInterstitialLoaded = false;
    bool isRewardedVideoAvailable = false;
    std::string MED_KEY;  // a secret: never logged
    float adTimer = 30.0f;
    bool canShowAd = false;
    engine::Ref<TD_PrivacyConsent> _Privacy;
    engine::Ref<engine::Component> _OrvikAds;
    engine::Ref<TD_GameAnalytics> _GameAnalytics;

    void Awake() override;
    void OnDestroy() override;

    // Starts the consent step, once per process however often it is called.
    void Initialize();
    // Fetches the mediation data, then starts the SDK, the cross-promotion and the analytics. Called when
    // the consent dialog closes or is not needed.
    void StartMediation();

    bool IsBannerAvailable();
    void ShowBanner();
    void HideBanner();
    bool IsInterstitialAvailable();
    bool ShowInterstitial();
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo();
    void ResetAdTimer();
    void ShowConsentDialogue();
    void HideConsentDialogue();
    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool isPaused);

    // House ads.
    bool IsCrossPromoInitialized() const;
    ICrossPromotion* crossPromotion() const;
    void ShowCrosspromoIcon();
    void HideCrosspromoIcon();
    void DestroyCrossPromo(Shared::AdTypes adtype);
    void ShowCrosspromoBanner();
    void HideCrosspromoBanner();
    bool ShowCrosspromoInterstitial();
    bool ShowCrosspromoInterstitialVideo();
    void ShowCrosspromoVideo();
    void ShowCrosspromoVideoWithPosition(float PosX, float PosY);
    void HideCrosspromoVideo();
    bool ShowCrosspromoNativeAd();
    bool ShowCrosspromoNativeAdWithPosition(float PosX, float PosY);
    bool ShowCrosspromoNativeVideoAd();
    bool ShowCrosspromoNativeVideoAdWithPosition(float PosX, float PosY);
    void HideCrosspromoNativeAd();
    void HideCrosspromoNativeVideoAd();

    // Analytics, forwarded to the analytics bridge once it exists.
    void SceneLoadEvent(const std::string& LevelName);
    void SceneLoadEvent(const std::string& LevelName, int LevelIndex);
    void LevelStartEvent(int LevelIndex);
    void LevelWinEvent(int LevelIndex);
    void LevelFailedEvent(int LevelIndex);
    void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
    void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);

private:
    engine::Routine AdTimer();
    engine::Routine FetchMediationData();
    void RestartAdTimer();
    void InitializeMediation();
    void SubscribeSdkEvents(engine::IAdNetworkSdk& sdk);
    void RequestBanner();
    void RequestInterstitial();
    void StartCrossPromotion();
    void StartAnalytics();

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const engine::AdError& error);
    void InterstitialAdReadyEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdRewardedEvent(const engine::AdPlacementInfo& placement);

    engine::RoutineHandle adTimerRoutine_;
    bool fetchingMediationData_ = false;
    const engine::IAdNetworkSdk* subscribedSdk_ = nullptr;  // compared only, never dereferenced
    ICrossPromotion* crossPromotion_ = nullptr;             // valid while _OrvikAds is
    std::shared_ptr<engine::IAttributionClient> attribution_;
};

}  // namespace OrvikInteractive::Tandrel
