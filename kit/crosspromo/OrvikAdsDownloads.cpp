// The media cache as the component uses it: view templates, batch resolution, downloads and clean-up.
#include <system_error>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "kit/crosspromo/OrvikAdsMediaCheck.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/Resources.h"
#include "platform/storage/DataFolder.h"
#include "platform/web/WebRequest.h"

namespace OrvikInteractive::OrvikAds {

namespace fs = std::filesystem;
using Shared::SharedUtils;

void OrvikAds::CacheAdTemplates() {
    const std::string folder =
        std::string(kTemplateFolder) + std::string(Shared::EnumName(SharedUtils::GameOrientation())) + "/";
    auto load = [&](std::string& member, const char* name) {
        const std::string path = folder + name;
        member = engine::Resources::HasTemplate(path) ? path : std::string();
    };
    load(IconAdTemplate, "IconAd");
    load(BannerAdTemplate, "BannerAd");
    load(InterstitialAdTemplate, "InterstitialAd");
    load(InterstitialVideoAdTemplate, "InterstitialVideoAd");
    load(NativeAdTemplate, "NativeAd");
    load(NativeVideoAdTemplate, "NativeVideoAd");
    load(VideoAdTemplate, "VideoAd");
}

bool OrvikAds::IsFileFresh(double hours) {
    return hours < OrvikAdsCache::kFreshnessHours;
}

bool OrvikAds::FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

std::string OrvikAds::CachePathOf(const std::string& link) const {
    std::optional<fs::path> path = OrvikAdsCache::ResolveLink(OrvikAdsCache::Root(), link);
    return path ? path->string() : std::string();
}

void OrvikAds::ResolveBatch(AdTypes adType, const Batch& batch) {
    const size_t slot = KindSlot(adType);
    const int generation = ++batchGeneration_[slot];
    *BatchCounter(adType) = 0;
    const int total = static_cast<int>(batch.savePaths.size());
    const fs::path root = OrvikAdsCache::Root();
    for (size_t i = 0; i < batch.savePaths.size(); ++i) {
        std::string reason;
        std::optional<fs::path> path = OrvikAdsCache::ResolveLink(root, batch.savePaths[i], &reason);
        if (!path) {
            // Counted as a failed download: the batch stays incomplete and the kind not ready.
            SharedUtils::ShowWarning_TD(std::string(kDownloadFailed) + "Refused cache path \"" + batch.savePaths[i] +
                                        "\": " + reason);
            continue;
        }
        std::optional<double> age = OrvikAdsCache::FileAgeHours(*path);
        if (age && IsFileFresh(*age)) {
            CountCompletion(adType, total, generation);
            continue;
        }
        StartCoroutine(DownloadFile(batch.downloadURLs[i], path->string(), adType, total, generation));
    }
}

engine::Routine OrvikAds::AdDownloadHandler(std::string downloadURL, std::string saveURL, AdTypes adType,
                                            int totalFiles) {
    return DownloadFile(std::move(downloadURL), std::move(saveURL), adType, totalFiles,
                        batchGeneration_[KindSlot(adType)]);
}

engine::Routine OrvikAds::DownloadFile(std::string downloadURL, std::string saveURL, AdTypes adType, int totalFiles,
                                       int generation) {
    std::error_code error;
    fs::create_directories(fs::path(saveURL).parent_path(), error);
    if (error) {
        SharedUtils::ShowWarning_TD(std::string(kDownloadFailed) + "Cannot create the cache folder of " + saveURL +
                                    ": " + error.message());
        co_return;
    }
    auto request = web::WebRequest::Get(downloadURL);
    // The body goes to a part file that is renamed over saveURL only once it is complete: a cut transfer
    // never leaves a torn file that would later pass as fresh, and a stale file stays until its
    // replacement has arrived.
    request->SetDownloadFile(saveURL);
    // A body that is no whole image or video (an error page sent as a success, a cut-off file) never
    // replaces the cached copy.
    request->SetDownloadCheck(&OrvikAdsMediaCheck::Problem);
    request->Send();
    co_await engine::WaitFor(request);
    if (request->result() != web::WebRequest::Result::Success) {
        SharedUtils::ShowWarning_TD(std::string(kDownloadFailed) + request->error());
        co_return;
    }
    request.reset();
    co_await engine::WaitForSecondsRealtime{1.0f};
    CountCompletion(adType, totalFiles, generation);
    SharedUtils::ShowWarning_TD(kDownloadComplete);
}

void OrvikAds::CleanExtraAds() {
    OrvikAdsCache::MoveFoldersOutOf(engine::DataFolder::Path(), OrvikAdsCache::Root());
    OrvikAdsCache::RemoveFoldersNotIn(OrvikAdsCache::Root(), projects);
    // This runs before the first request of the process, so every part file is an earlier run's.
    OrvikAdsCache::RemoveLeftoverParts(OrvikAdsCache::Root());
}

std::string OrvikAds::IconPath(const AdData& entry) const {
    return CachePathOf(entry.iconFileLink);
}

namespace {
const std::string* LinkAt(const std::vector<std::string>& links, int counter) {
    if (counter < 0 || static_cast<size_t>(counter) >= links.size()) return nullptr;
    return &links[static_cast<size_t>(counter)];
}
}  // namespace

std::string OrvikAds::InterstitialImagePath(const AdData& entry) const {
    const std::string* link = LinkAt(entry.interstitialFileLink, entry.interstitialFileCounter);
    return link ? CachePathOf(*link) : std::string();
}

std::string OrvikAds::VideoPath(const AdData& entry) const {
    const std::string* link = LinkAt(entry.videoFileLink, entry.videoFileCounter);
    return link ? CachePathOf(*link) : std::string();
}

std::string OrvikAds::InterstitialVideoPath(const AdData& entry) const {
    const std::string* link = LinkAt(entry.interstitialVideoLink, entry.interstitialVideoCounter);
    return link ? CachePathOf(*link) : std::string();
}

}  // namespace OrvikInteractive::OrvikAds
