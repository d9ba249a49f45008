#pragma once
// OrvikAds is the cross-promotion component: house ads for the maker's other games. The mediation facade
// adds it to its persistent object and calls Initialize(); from then on it
//   - fetches the catalogue of promoted games from the kit server and indexes it by ad kind (OrvikAds.cpp),
//   - keeps a shuffled rotation per kind and prepares the next game's files ahead of time, raising the
//     kind's ready flag once they are all on the device (OrvikAdsRotation.cpp),
//   - downloads media into the per-game cache under the data folder and removes the folders of games no
//     longer promoted (OrvikAdsDownloads.cpp, with OrvikAdsCache for the file-system rules),
//   - shows a ready ad through the kind's view and at once prepares the next one, and removes views
//     (OrvikAdsShow.cpp).
// Everything runs on the main thread; transfers run in the web client and resume their routines here.
//
// Differences from the plain reading of the kit's behaviour, each for a reason given where it is done:
// a batch counts only the completions of its own files (a failed download never makes a later batch
// ready early), files land through a part file and a rename, a second start-up while one is in flight is
// not begun, a game that lacks a file its kind needs is skipped for that request, and empty links are
// never chosen as a game's next file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/crosspromo/AdData.h"
#include "kit/crosspromo/PromoText.h"
#include "kit/mediation/ICrossPromotion.h"
#include "kit/shared/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace OrvikInteractive::OrvikAds {

struct CrossPromoURL;
class OrvikAdsIcon;
class OrvikAdsBanner;
class OrvikAdsInterstitial;
class OrvikAdsInterstitialVideo;
class OrvikAdsVideo;
class OrvikAdsNative;
class OrvikAdsNativeVideo;

using Shared::AdTypes;

class OrvikAds : public engine::Component, public Tandrel::ICrossPromotion {
public:
    // Makes the cross-promotion available to the mediation facade (which adds this component to its own
    // object when the mediation starts) and registers the fourteen view templates. Call once at start-up,
    // before the mediation starts; repeated calls change nothing.
    static void Register();
    // The factory handed to the facade.
    static Tandrel::ICrossPromotion* AddTo(engine::GameObject& host);

    // Resource folder of the view templates; the orientation's name and the template's name follow.
    static constexpr const char* kTemplateFolder = "OrvikInteractive/Tandrel/OrvikAds/Prefabs/";
    static constexpr const char* kMainMenuScene = "MainMenu";

    // Fixed texts.
    static constexpr const char* kNoProjectId = "Project Id Not Created. Sync Project First";
    static constexpr const char* kNoPromoMessage = "No Promo Message Synced";
    static constexpr const char* kNoIdsFetched = "No Ids Fetched. Please check the server";
    static constexpr const char* kDownloadFailed = "Ads download Failed.";
    static constexpr const char* kDownloadComplete = "Ads download Complete.";
    static constexpr const char* kIconNotReady = "Icon Ad either not enabled or not ready!";
    static constexpr const char* kBannerNotReady = "Banner Ad either not enabled or not ready!";
    static constexpr const char* kInterstitialNotReady = "Interstitial Ad either not enabled or not ready!";
    static constexpr const char* kInterstitialVideoNotReady = "Interstitial Video Ad either not enabled or not ready!";
    static constexpr const char* kNativeNotReady = "Native Ad either not enabled or not ready!";
    static constexpr const char* kNativeVideoNotReady = "Native Video Ad either not enabled or not ready!";
    static constexpr const char* kVideoNotReady = "Video Ad either not enabled or not ready!";
    static constexpr const char* kVideoNotEnabled = "Video Ad not enabled !";
    static constexpr const char* kVideoNotReadyYet = "Video Ad not ready yet!";
    static constexpr const char* kInterstitialInterval = "Cannot show interstitial before 30 seconds !";

    // Texture sizes allocated before decoding (decoding then gives the image's own size).
    static constexpr int kIconTextureSize = 256;
    static constexpr int kInterstitialImageWidth = 1920, kInterstitialImageHeight = 1080;
    static constexpr int kInterstitialStillWidth = 1600, kInterstitialStillHeight = 1200;
    static constexpr int kNativeImageWidth = 960, kNativeImageHeight = 540;
    // The largest cached picture decoded: a 4K frame (3840 × 2160) fits, a picture that would take more
    // than 32 MB of pixels does not.
    static constexpr int64_t kMaxPicturePixels = 4096 * 2048;
    // The most records a cross-promotion reply list may hold, ten times a large publisher's ad-file list, so
    // that a reply of small elements cannot take gigabytes to read. Read as a JSON document, a list also
    // stops at JsonHelper::kMaxValues values (an ad-file record is six: the object and its five members).
    static constexpr size_t kMaxReplyRecords = 100000;

    // ---- Catalogue ----
    std::vector<int> projects;
    std::vector<AdData> adData;
    std::vector<int> IconAds, BannerAds, InterstitialAds, InterstitialVideoAds, VideoAds, NativeAds, NativeVideoAds;

    // ---- Rotation ----
    int currentIcon = -1, currentBanner = -1, currentInterstitial = -1, currentInterstitialVideo = -1,
        currentVideo = -1, currentNative = -1, currentNativeVideo = -1;
    int seedValue = -1;
    bool isIconAdReady = false, isBannerAdReady = false, isInterstitialAdReady = false,
         isInterstitialVideoAdReady = false, isVideoAdReady = false, isNativeAdReady = false,
         isNativeVideoAdReady = false;
    bool isInitialized = false;
    int iconFilesCounter = 0, bannerFilesCounter = 0, interstitialFilesCounter = 0, interstitialVideoFilesCounter = 0,
        videoFilesCounter = 0, nativeFilesCounter = 0, nativeVideoFilesCounter = 0;

    // ---- Templates: resource paths, empty when the template is missing ----
    std::string IconAdTemplate, BannerAdTemplate, InterstitialAdTemplate, InterstitialVideoAdTemplate, NativeAdTemplate,
        NativeVideoAdTemplate, VideoAdTemplate;

    // ---- Textures of the ads on screen ----
    std::shared_ptr<engine::Texture2D> icon, bannerIcon, interstitialIcon, interstitialAdImage, nativeIcon,
        nativeAdImage;

    // ---- Views, reused while they exist ----
    engine::Ref<OrvikAdsIcon> iconAdView;
    engine::Ref<OrvikAdsBanner> bannerAdView;
    engine::Ref<OrvikAdsInterstitial> interstitialAdView;
    engine::Ref<OrvikAdsInterstitialVideo> interstitialVideoAdView;
    engine::Ref<OrvikAdsVideo> videoView;
    engine::Ref<OrvikAdsNative> nativeAdView;
    engine::Ref<OrvikAdsNativeVideo> nativeVideoAdView;

    // Class-wide events. OnAdsInitializeFailed and OnAdDisplayed are part of the kit's surface but are not
    // raised by the cross-promotion itself.
    static inline engine::PerEngine<engine::Event<>> OnAdsInitialized;
    static inline engine::PerEngine<engine::Event<>> OnVideoAdReady;
    static inline engine::PerEngine<engine::Event<>> OnAdsInitializeFailed;
    static inline engine::PerEngine<engine::Event<AdTypes>> OnAdDisplayed;

    // ---- Start-up and catalogue (OrvikAds.cpp) ----
    void Initialize() override;
    bool IsInitialized() const override { return isInitialized; }
    bool IsInterstitialAdReady() const override { return isInterstitialAdReady; }
    bool IsInterstitialVideoAdReady() const override { return isInterstitialVideoAdReady; }
    bool IsNativeAdReady() const override { return isNativeAdReady; }
    bool IsNativeVideoAdReady() const override { return isNativeVideoAdReady; }
    engine::Routine FetchProjectsMeta();
    // The two replies, from their text, with the checks and log lines of the requests: nullopt when the
    // reply is an error text, says no game has a message, or is not in the expected form.
    struct ProjectList {
        std::vector<int> projectIds;
        std::vector<PromoText> promoTexts;
    };
    static std::optional<ProjectList> ParseProjectList(const std::string& reply);
    static std::optional<std::vector<CrossPromoURL>> ParseAdFiles(const std::string& reply);
    engine::Routine ConfigureBaseAds(std::vector<int> projectIds, std::vector<PromoText> promoTxt);
    static std::vector<std::string> GetLinks(int project, int adType, const std::vector<CrossPromoURL>& url);
    static std::optional<std::vector<std::string>> GetPromoMessages(int project,
                                                                    const std::vector<PromoText>& promoText);
    // A random message of the game; empty text for a game without messages or an index outside the catalogue.
    std::string GetPromoText(int adIndex) const;
    // Builds the catalogue from a parsed ad-file reply (steps shared by ConfigureBaseAds and tests).
    void BuildCatalogue(const std::vector<int>& projectIds, const std::vector<PromoText>& promoTxt,
                        const std::vector<CrossPromoURL>& records);

    // ---- Cache (OrvikAdsDownloads.cpp) ----
    void CacheAdTemplates();
    static bool IsFileFresh(double hours);
    static bool FileExists(const std::string& path);
    engine::Routine AdDownloadHandler(std::string downloadURL, std::string saveURL, AdTypes adType, int totalFiles);
    void CleanExtraAds();

    // ---- Rotation (OrvikAdsRotation.cpp) ----
    void RequestIconAd();
    void RequestBanneAd();
    void RequestInterstitialAd();
    void RequestInterstitialVideoAd();
    void RequestVideoAd();
    void RequestNativeAd();
    void RequestNativeVideoAd();
    void AdRequestHandler(AdTypes adType);
    void SetNextAdCounter(AdTypes adType);
    void ShuffleAdCounters();
    void AdRequestCompleted(AdTypes adType, int TotalFiles);

    // The kind's state by kind; null for REWARDED and values outside the enumeration.
    std::vector<int>* IndexList(AdTypes adType);
    int* Position(AdTypes adType);
    bool* ReadyFlag(AdTypes adType);
    int* BatchCounter(AdTypes adType);
    // The catalogue entry the kind prepares or shows, or null before its first request.
    AdData* CurrentAd(AdTypes adType);
    int CurrentAdIndex(AdTypes adType);  // position in adData, or -1

    // ---- Showing and removing (OrvikAdsShow.cpp) ----
    void ShowIconAd() override;
    void ShowBannerAd() override;
    bool ShowInterstitialAd() override;
    bool ShowInterstitialVideoAd() override;
    void ShowVideoAd() override;
    void ShowVideoWithPosition(float PosX, float PosY) override;
    bool ShowNativeAd() override;
    bool ShowNativeAdWithPosition(float PosX, float PosY) override;
    bool ShowNativeVideoAd() override;
    void DestroyAd(AdTypes adType) override;
    void OnSceneChanged(engine::SceneInfo current, engine::SceneInfo next);

    // Cache paths of the current game's files (empty when the link is missing or refused).
    std::string IconPath(const AdData& entry) const;
    std::string InterstitialImagePath(const AdData& entry) const;
    std::string VideoPath(const AdData& entry) const;
    std::string InterstitialVideoPath(const AdData& entry) const;

    void OnDestroy() override;

private:
    struct Batch {
        std::vector<std::string> downloadURLs;
        std::vector<std::string> savePaths;
    };
    // What one ad kind keeps and needs; one row per kind, read by the per-kind operations.
    struct Kind {
        AdTypes type;
        AdTypes source;  // the kind of catalogue record that makes a game available to this kind
        std::vector<int> OrvikAds::*list;
        int OrvikAds::*position;
        bool OrvikAds::*ready;
        int OrvikAds::*batchCounter;
        // A batch's files in order: each rotating link list's current file (its counter moved on first), then
        // the icon when `icon` is set. Every list named must have a usable link, and the icon when `icon`.
        struct Rotating {
            std::vector<std::string> AdData::*links;
            int AdData::*counter;
        };
        std::vector<Rotating> rotating;
        bool icon;
    };
    static const std::vector<Kind>& Kinds();
    static const Kind* KindOf(AdTypes adType);  // null for REWARDED and values outside the enumeration
    static size_t KindSlot(AdTypes adType);
    bool FormBatch(AdTypes adType, AdData& entry, Batch& batch);
    void ResolveBatch(AdTypes adType, const Batch& batch);
    engine::Routine DownloadFile(std::string downloadURL, std::string saveURL, AdTypes adType, int totalFiles,
                                 int generation);
    void CountCompletion(AdTypes adType, int totalFiles, int generation);
    std::string CachePathOf(const std::string& link) const;
    void RequestKind(AdTypes adType);
    template <class View>
    View* TakeView(engine::Ref<View>& stored, const std::string& templatePath, bool alwaysNew);
    bool ShowVideo(bool withPosition, float posX, float posY);
    // The native ad's textures loaded and its view taken, with `entry` the game it shows; null when the kind is
    // refused or not ready, or the game's files are missing.
    OrvikAdsNative* PrepareNativeAd(AdData*& entry);

    engine::RoutineHandle fetchRoutine_;
    bool sceneHookAdded_ = false;
    // Per kind, the number of the batch being prepared; completions of older batches are not counted.
    std::array<int, 9> batchGeneration_{};
};

}  // namespace OrvikInteractive::OrvikAds
