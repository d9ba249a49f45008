/*
 * Runs ad mediation from one persistent component: it settles consent, fetches ad ids from the kit
 * server, starts the ad network, then house ads and analytics. Control passes from
 * InitializeInstance through the consent component to StartMediation, FetchMediationData and
 * InitializeMediation, with guards where a stage may be entered again. From then on SDK events set
 * the loaded flags that the show methods read, and hiding a banner or closing an interstitial
 * requests the next one. Interstitials also wait for canShowAd, which a real-time timer opens and
 * each close shuts again.
 */
#include "kit/mediation/Tandrel.h"

#include "platform/app/Application.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/gdk/GDK_Initializer.h"
#include "kit/mediation/ConsentDialogueTemplates.h"
#include "kit/mediation/TDSettings.h"
#include "kit/mediation/TD_GameAnalytics.h"
#include "kit/mediation/TD_PrivacyConsent.h"
#include "kit/shared/JsonHelper.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/IAdNetworkSdk.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequest.h"

namespace OrvikInteractive::Tandrel {

using RozoVuvOze::GDK_Initializer;
using Shared::SharedUtils;

namespace {

// The slot is held per engine, unlike the factory slot below, which is one plain static for the
// whole process. Awake is what fills it.
engine::Ref<Tandrel>& InstanceSlot() {
    static engine::PerEngine<engine::Ref<Tandrel>> instance;
    return *instance;
}

CrossPromotionFactory& FactorySlot() {
    static CrossPromotionFactory factory = nullptr;
    return factory;
}

// Listener ids of the SDK event subscriptions (owner: the component).
enum SdkListener {
    kBannerLoaded = 1,
    kBannerFailed,
    kInterstitialReady,
    kInterstitialClosed,
    kRewardedChanged,
    kRewardedDone
};

// The reply's lines without their line-break characters; blank lines carry nothing and are dropped.
std::vector<std::string> ReplyLines(std::string_view reply) {
    std::vector<std::string> lines;
    for (std::string_view line : SharedUtils::SplitLines(reply)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") != std::string_view::npos) lines.emplace_back(line);
    }
    return lines;
}

// The id records themselves, as opposed to an error text: the reply opens with a JSON object.
bool LooksLikeRecords(std::string_view reply) {
    const size_t first = reply.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && reply[first] == '{';
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

}  // namespace

Tandrel* Tandrel::Instance() {
    return InstanceSlot().get();
}

// The slot is empty until Awake has run, so the scene is searched before a new object is made;
// otherwise a component still waiting for Awake would get a rival.
Tandrel* Tandrel::CreateIfMissing() {
    if (Tandrel* live = Instance()) return live;
    if (Tandrel* found = engine::FindObjectOfType<Tandrel>(true)) return found;
    return engine::GameObject::Create(kObjectName)->AddComponent<Tandrel>();
}

// The factory has to be registered before StartCrossPromotion runs, since that is where it is
// read.
void Tandrel::RegisterCrossPromotion(CrossPromotionFactory factory) {
    FactorySlot() = factory;
}

void Tandrel::InitializeInstance() {
    if (Tandrel* live = Instance()) {
        live->Initialize();
        return;
    }
    SharedUtils::ShowWarning_TD("Tandrel Instance Not Available !");
}

bool Tandrel::CanShowAd() {
    Tandrel* live = Instance();
    return live && live->canShowAd;
}

// The first component to get here becomes the instance. A later one destroys its whole game object
// and returns before it registers or subscribes to anything.
void Tandrel::Awake() {
    if (Tandrel* live = Instance(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceSlot() = this;
    // Read before RestartAdTimer, because the timer routine waits for this value.
    adTimer = TDSettings::GetAdTimer();
    canShowAd = false;
    RestartAdTimer();
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    ConsentDialogueTemplates::RegisterIfMissing();
    TD_GameAnalytics::RegisterSdkTemplateIfMissing();
    GDK_Initializer::SetMediationInitializer(&Tandrel::InitializeInstance);
    engine::Application::applicationPause().Add(this, &Tandrel::OnApplicationPause);
}

void Tandrel::OnDestroy() {
    engine::Application::applicationPause().RemoveAll(this);
}

// Waits in real time because the consent dialog slows game time to 0.001; a 30 second wait on the
// scaled clock would then last 30000 seconds.
engine::Routine Tandrel::AdTimer() {
    co_await engine::WaitForSecondsRealtime{adTimer};
    canShowAd = true;
}

// Stops the running wait before starting another. If the old one were left alive, it would set
// canShowAd at its own earlier deadline and cut the new interval short.
void Tandrel::RestartAdTimer() {
    canShowAd = false;
    if (adTimerRoutine_.IsRunning()) StopCoroutine(adTimerRoutine_);
    adTimerRoutine_ = StartCoroutine(AdTimer());
}

void Tandrel::ResetAdTimer() {
    RestartAdTimer();
}

// The consent component doubles as the marker that this step has been done, so further calls
// return without asking again. _Privacy is stored before InitializePrivacy runs, so the dialog
// calls below can already reach it.
void Tandrel::Initialize() {
    if (GetComponent<TD_PrivacyConsent>()) return;
    TD_PrivacyConsent* privacy = gameObject()->AddComponent<TD_PrivacyConsent>();
    _Privacy = privacy;
    privacy->InitializePrivacy();
}

// Called when consent is settled, and possibly again each time the dialog closes. If the mediation
// key was empty, IsInitialized stays false and a later call fetches the data afresh.
void Tandrel::StartMediation() {
    SharedUtils::ShowMessage_TD(kInitializingMediation);
    if (IsInitialized) return;           // the SDK runs already; it is started once per process
    if (fetchingMediationData_) return;  // a start is under way and will finish on its own
    fetchingMediationData_ = true;
    StartCoroutine(FetchMediationData());
}

engine::Routine Tandrel::FetchMediationData() {
    SharedUtils::ShowMessage_TD(kFetchingMediationData);
    web::WWWForm form;
    form.AddSecretField("Signature", TDSettings::GetSignature());
    form.AddField("ProjectId", std::to_string(SharedUtils::ProjectID));
    form.AddField("Platform", std::string(Shared::EnumName(TDSettings::GetPlatform())));
    auto request = web::WebRequest::Post(GDK_Initializer::KitServerUrl(kMediationDataPath), std::move(form));
    request->Send();
    co_await engine::WaitFor(request);

    // A failed request does not stop the start: the SDK then runs on the settings already held.
    // Only a reply that ApplyMediationDataReply turns down keeps it from starting.
    bool startSdk = true;
    if (request->result() != web::WebRequest::Result::Success) {
        SharedUtils::ShowError_TD(request->error());
    } else {
        startSdk = ApplyMediationDataReply(request->downloadHandler().text());
    }
    request.reset();
    // Cleared on every outcome, so that a start which was turned down can be attempted again.
    fetchingMediationData_ = false;
    if (startSdk) InitializeMediation();
}

// Returns whether the SDK should start, not whether new ids were applied. Refusals, "No Data" and
// unreadable records return true and leave the current settings in place; only a reply with fewer
// than two non-blank lines returns false. The words are searched for in the whole text, so they
// count even inside a record.
bool Tandrel::ApplyMediationDataReply(std::string_view reply) {
    if (Contains(reply, "Failed") || Contains(reply, "Invalid")) {
        // An error text is shown as it came; a reply that is the id records themselves (one of which
        // merely contains the word) is not, since it carries the keys.
        if (LooksLikeRecords(reply))
            SharedUtils::ShowError_TD("The mediation data reply was refused (" + std::to_string(reply.size()) +
                                      " characters, withheld from the log)");
        else
            SharedUtils::ShowError_TD(std::string(reply));
        return true;
    }
    if (Contains(reply, "No Data")) {
        SharedUtils::ShowError_TD(kNoMediationData);
        return true;
    }
    const std::vector<std::string> lines = ReplyLines(reply);
    if (lines.size() < 2) {
        SharedUtils::ShowError_TD("The mediation data reply has fewer than two lines; mediation not started");
        return false;
    }
    auto banners = JsonHelper::FromJson<BannerData>(lines[0]);
    auto ids = JsonHelper::FromJson<AdIdData>(lines[1]);
    // Both records must parse before either is stored, so banner settings and ad ids from
    // different sources are never mixed.
    if (banners && ids) {
        TDSettings::SetMediationDataFromServer(*banners, *ids);
        SharedUtils::ShowMessage_TD(kMediationDataFetched);
    } else {
        SharedUtils::ShowError_TD("The mediation data reply cannot be read; using the shipped settings");
    }
    return true;
}

// Every platform other than Apple uses the Google key. An empty key leaves the ad network off, but
// house ads and analytics start in either case.
void Tandrel::InitializeMediation() {
    const std::string key = TDSettings::GetPlatform() == Shared::Platforms::Apple
                                ? TDSettings::GetMediationKey_Apple()
                                : TDSettings::GetMediationKey_Google();
    if (key.empty()) {
        IsInitialized = false;
        SharedUtils::ShowError_TD(kEmptyMediationKey);
    } else {
        IsInitialized = true;
        MED_KEY = key;
        engine::IAdNetworkSdk& sdk = engine::Sdk::adNetwork();
        // A stored 1 is the only value that counts as consent; 0 (refused) and 2 (undecided, also
        // the default when nothing is stored) both give false. The SDK is told before Init, so it
        // starts with the player's choice already set.
        ConsentGiven = engine::PlayerPrefs::GetInt(SharedUtils::kConsentKey, TD_PrivacyConsent::kConsentUndecided) ==
                       TD_PrivacyConsent::kConsentGiven;
        sdk.SetConsent(ConsentGiven);
        if (TDSettings::GetValidation()) sdk.ValidateIntegration();
        sdk.Init(MED_KEY);
        // Subscribed before the first requests, so that their load results find a handler.
        SubscribeSdkEvents(sdk);
        RequestBanner();
        RequestInterstitial();
    }
    StartCrossPromotion();
    StartAnalytics();
}

void Tandrel::SubscribeSdkEvents(engine::IAdNetworkSdk& sdk) {
    // Remembers which SDK object is subscribed, so repeated calls do not add the handlers twice,
    // while a different SDK object gets its own set.
    if (subscribedSdk_ == &sdk) return;
    subscribedSdk_ = &sdk;
    // The SDK may outlive this component (it belongs to the engine); each handler checks that the
    // component is still there.
    engine::Ref<Tandrel> self(this);
    sdk.onBannerAdLoaded.Add(this, kBannerLoaded, [self] {
        if (Tandrel* t = self.get()) t->BannerAdLoadedEvent();
    });
    sdk.onBannerAdLoadFailed.Add(this, kBannerFailed, [self](engine::AdError error) {
        if (Tandrel* t = self.get()) t->BannerAdLoadFailedEvent(error);
    });
    sdk.onInterstitialAdReady.Add(this, kInterstitialReady, [self] {
        if (Tandrel* t = self.get()) t->InterstitialAdReadyEvent();
    });
    sdk.onInterstitialAdClosed.Add(this, kInterstitialClosed, [self] {
        if (Tandrel* t = self.get()) t->InterstitialAdClosedEvent();
    });
    sdk.onRewardedVideoAvailabilityChanged.Add(this, kRewardedChanged, [self](bool available) {
        if (Tandrel* t = self.get()) t->RewardedVideoAvailabilityChangedEvent(available);
    });
    sdk.onRewardedVideoAdRewarded.Add(this, kRewardedDone, [self](engine::AdPlacementInfo placement) {
        if (Tandrel* t = self.get()) t->RewardedVideoAdRewardedEvent(placement);
    });
}

void Tandrel::StartCrossPromotion() {
    SharedUtils::ShowMessage_TD(kInitializingCrosspromo);
    if (crossPromotion()) return;  // a repeated start must not add a second component
    CrossPromotionFactory factory = FactorySlot();
    if (!factory) {
        SharedUtils::ShowWarning_TD("No cross-promotion in this build; house ads are off");
        return;
    }
    ICrossPromotion* created = factory(*gameObject());
    // The factory returns only the interface, so this cast finds the component side of the same
    // object. A null result stays null through the cast, and an object that is not a component is
    // rejected as well.
    auto* component = dynamic_cast<engine::Component*>(created);
    if (!created || !component) {
        SharedUtils::ShowError_TD("The cross-promotion component could not be created");
        return;
    }
    _OrvikAds = component;
    crossPromotion_ = created;
    created->Initialize();
}

void Tandrel::StartAnalytics() {
    SharedUtils::ShowMessage_TD(kInitializingAnalytics);
    if (_GameAnalytics) return;  // one bridge, or every event would be reported twice
    TD_GameAnalytics* analytics = gameObject()->AddComponent<TD_GameAnalytics>();
    _GameAnalytics = analytics;
    analytics->InitializeAnalytics();
    // Attribution is created and connected only once analytics is ready.
    if (!analytics->analyticsReady()) return;
    attribution_ = engine::Sdk::attribution().Create(TDSettings::GetAttributionApiKey());
    attribution_->Connect();
}

// Clears the flag first, so the banner counts as unavailable until BannerAdLoadedEvent reports the
// new one.
void Tandrel::RequestBanner() {
    isBannerLoaded = false;
    SharedUtils::ShowMessage_TD("Requesting Banner.");
    engine::Sdk::adNetwork().LoadBanner(TDSettings::GetBannerSize(), TDSettings::GetBannerPosition());
}

void Tandrel::RequestInterstitial() {
    isInterstitialLoaded = false;
    SharedUtils::ShowMessage_TD("Requesting Interstitial.");
    engine::Sdk::adNetwork().LoadInterstitial();
}

// Not a pure query: a false answer also starts a load, so a later call may succeed.
bool Tandrel::IsBannerAvailable() {
    if (isBannerLoaded) return true;
    RequestBanner();
    return false;
}

// Without a loaded banner this only requests one. It is not displayed on arrival, so the caller
// has to ask again, for instance from OnBannerAdLoaded.
void Tandrel::ShowBanner() {
    if (!isBannerLoaded) {
        RequestBanner();
        return;
    }
    SharedUtils::ShowMessage_TD("Showing Banner.");
    engine::Sdk::adNetwork().DisplayBanner();
}

// Destroys the banner instead of concealing it, so a replacement is requested at once for the next
// ShowBanner.
void Tandrel::HideBanner() {
    SharedUtils::ShowMessage_TD("Destroying Banner.");
    engine::Sdk::adNetwork().DestroyBanner();
    RequestBanner();
}

// Looks at loading alone and ignores the ad timer, so ShowInterstitial may still refuse after this
// returned true.
bool Tandrel::IsInterstitialAvailable() {
    if (isInterstitialLoaded) return true;
    RequestInterstitial();
    return false;
}

// True means the ad was handed to the SDK. The timer is checked first, so a call that comes too
// early requests nothing.
bool Tandrel::ShowInterstitial() {
    if (!canShowAd) {
        SharedUtils::ShowMessage_TD(kInterstitialTooEarly);
        return false;
    }
    if (!isInterstitialLoaded) {
        RequestInterstitial();
        return false;
    }
    SharedUtils::ShowMessage_TD("Showing Interstitial.");
    // The loaded ad is used up by showing it; the next one is requested when it closes.
    isInterstitialLoaded = false;
    engine::Sdk::adNetwork().ShowInterstitial();
    return true;
}

bool Tandrel::IsRewardedVideoAvailable() {
    return engine::Sdk::adNetwork().IsRewardedVideoAvailable();
}

void Tandrel::ShowRewardedVideo() {
    engine::IAdNetworkSdk& sdk = engine::Sdk::adNetwork();
    if (!sdk.IsRewardedVideoAvailable()) return;
    SharedUtils::ShowMessage_TD("Showing RewardedVideo.");
    sdk.ShowRewardedVideo();
}

void Tandrel::ShowConsentDialogue() {
    if (_Privacy) _Privacy->ShowConsent();
}

void Tandrel::HideConsentDialogue() {
    if (_Privacy) _Privacy->HideConsent();
}

// Pauses before the ad network has started are not passed on. Each resume connects attribution
// again, provided StartAnalytics has created it.
void Tandrel::OnApplicationPause(bool isPaused) {
    if (!IsInitialized) return;
    engine::Sdk::adNetwork().OnApplicationPause(isPaused);
    if (!isPaused && attribution_) attribution_->Connect();
}

void Tandrel::BannerAdLoadedEvent() {
    SharedUtils::ShowMessage_TD("Banner Loaded.");
    isBannerLoaded = true;
    // A loaded banner stays hidden until a screen asks for it.
    engine::Sdk::adNetwork().HideBanner();
    // Invoked last: a listener that calls ShowBanner finds the flag set, and the hide above cannot
    // undo its display.
    OnBannerAdLoaded->Invoke();
}

// The flag is already false from RequestBanner. No retry happens here; the next ShowBanner or
// IsBannerAvailable call makes one.
void Tandrel::BannerAdLoadFailedEvent(const engine::AdError& error) {
    SharedUtils::ShowMessage_TD("Banner Failed to load: " + error.ToString());
}

void Tandrel::InterstitialAdReadyEvent() {
    SharedUtils::ShowMessage_TD("Interstitial Loaded.");
    isInterstitialLoaded = true;
}

// The interval counts from closing, not from showing. With adTimer at 30, an ad closed at second
// 100 blocks the next until second 130, while its replacement loads meanwhile.
void Tandrel::InterstitialAdClosedEvent() {
    RestartAdTimer();
    RequestInterstitial();
}

// Keeps a copy of the reported state; ShowRewardedVideo and IsRewardedVideoAvailable ask the SDK
// directly instead.
void Tandrel::RewardedVideoAvailabilityChangedEvent(bool available) {
    isRewardedVideoAvailable = available;
    SharedUtils::ShowMessage_TD("RewardedVideo Loaded.");
}

// Listeners learn of an earned reward here; ShowRewardedVideo itself only starts the video and
// reports nothing back.
void Tandrel::RewardedVideoAdRewardedEvent(const engine::AdPlacementInfo& placement) {
    SharedUtils::ShowMessage_TD("RewardedVideo completed.");
    OnRewardedVideoCompleted->Invoke();
}

}  // namespace OrvikInteractive::Tandrel
