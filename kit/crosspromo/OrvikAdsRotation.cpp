// Requests and rotation: which game each ad kind prepares next, which of its files, and when it is ready.
#include <algorithm>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "kit/crosspromo/OrvikURLs.h"
#include "kit/crosspromo/OrvikUtils.h"
#include "kit/shared/SharedUtils.h"
#include "platform/web/WWWForm.h"

namespace OrvikInteractive::OrvikAds {

using Shared::SharedUtils;

namespace {

// Moves a game's file counter on by one, wrapping at the end of its links, and past empty links: an empty
// link names no file (its address would be the media folder itself), so it is never the one prepared.
// False when the game has no usable link at all; the counter is then left as it was.
bool AdvanceCounter(int& counter, const std::vector<std::string>& links) {
    const int count = static_cast<int>(links.size());
    if (std::none_of(links.begin(), links.end(), [](const std::string& l) { return !l.empty(); })) return false;
    for (int step = 0; step < count; ++step) {
        ++counter;
        if (counter >= count || counter < 0) counter = 0;
        if (!links[static_cast<size_t>(counter)].empty()) return true;
    }
    return false;
}

bool HasUsable(const std::vector<std::string>& links) {
    return std::any_of(links.begin(), links.end(), [](const std::string& l) { return !l.empty(); });
}

// The media address of a link: the prefix followed by the link, each segment percent-escaped so that the
// address names exactly the file the cache path names.
std::string DownloadAddress(const std::string& link) {
    std::string address = OrvikURLs::AD_BASE();
    size_t start = 0;
    while (true) {
        const size_t end = link.find('/', start);
        address += web::WWWForm::Escape(
            std::string_view(link).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        address += '/';
        start = end + 1;
    }
    return address;
}

}  // namespace

size_t OrvikAds::KindSlot(AdTypes adType) {
    const int value = static_cast<int>(adType);
    return value >= 0 && value < 9 ? static_cast<size_t>(value) : 0;
}

std::vector<int>* OrvikAds::IndexList(AdTypes adType) {
    switch (adType) {
        case AdTypes::ICON:
            return &IconAds;
        case AdTypes::INTERSTITIAL:
            return &InterstitialAds;
        case AdTypes::NATIVE:
            return &NativeAds;
        case AdTypes::VIDEO:
            return &VideoAds;
        case AdTypes::BANNER:
            return &BannerAds;
        case AdTypes::INTERSTITIALVIDEO:
            return &InterstitialVideoAds;
        case AdTypes::NATIVEVIDEO:
            return &NativeVideoAds;
        default:
            return nullptr;
    }
}

int* OrvikAds::Position(AdTypes adType) {
    switch (adType) {
        case AdTypes::ICON:
            return &currentIcon;
        case AdTypes::INTERSTITIAL:
            return &currentInterstitial;
        case AdTypes::NATIVE:
            return &currentNative;
        case AdTypes::VIDEO:
            return &currentVideo;
        case AdTypes::BANNER:
            return &currentBanner;
        case AdTypes::INTERSTITIALVIDEO:
            return &currentInterstitialVideo;
        case AdTypes::NATIVEVIDEO:
            return &currentNativeVideo;
        default:
            return nullptr;
    }
}

bool* OrvikAds::ReadyFlag(AdTypes adType) {
    switch (adType) {
        case AdTypes::ICON:
            return &isIconAdReady;
        case AdTypes::INTERSTITIAL:
            return &isInterstitialAdReady;
        case AdTypes::NATIVE:
            return &isNativeAdReady;
        case AdTypes::VIDEO:
            return &isVideoAdReady;
        case AdTypes::BANNER:
            return &isBannerAdReady;
        case AdTypes::INTERSTITIALVIDEO:
            return &isInterstitialVideoAdReady;
        case AdTypes::NATIVEVIDEO:
            return &isNativeVideoAdReady;
        default:
            return nullptr;
    }
}

int* OrvikAds::BatchCounter(AdTypes adType) {
    switch (adType) {
        case AdTypes::ICON:
            return &iconFilesCounter;
        case AdTypes::INTERSTITIAL:
            return &interstitialFilesCounter;
        case AdTypes::NATIVE:
            return &nativeFilesCounter;
        case AdTypes::VIDEO:
            return &videoFilesCounter;
        case AdTypes::BANNER:
            return &bannerFilesCounter;
        case AdTypes::INTERSTITIALVIDEO:
            return &interstitialVideoFilesCounter;
        case AdTypes::NATIVEVIDEO:
            return &nativeVideoFilesCounter;
        default:
            return nullptr;
    }
}

int OrvikAds::CurrentAdIndex(AdTypes adType) {
    const std::vector<int>* list = IndexList(adType);
    const int* position = Position(adType);
    if (!list || !position || *position < 0 || static_cast<size_t>(*position) >= list->size()) return -1;
    const int index = (*list)[static_cast<size_t>(*position)];
    return index >= 0 && static_cast<size_t>(index) < adData.size() ? index : -1;
}

AdData* OrvikAds::CurrentAd(AdTypes adType) {
    const int index = CurrentAdIndex(adType);
    return index < 0 ? nullptr : &adData[static_cast<size_t>(index)];
}

void OrvikAds::RequestIconAd() {
    RequestKind(AdTypes::ICON);
}
void OrvikAds::RequestBanneAd() {
    RequestKind(AdTypes::BANNER);
}
void OrvikAds::RequestInterstitialAd() {
    RequestKind(AdTypes::INTERSTITIAL);
}
void OrvikAds::RequestInterstitialVideoAd() {
    RequestKind(AdTypes::INTERSTITIALVIDEO);
}
void OrvikAds::RequestVideoAd() {
    RequestKind(AdTypes::VIDEO);
}
void OrvikAds::RequestNativeAd() {
    RequestKind(AdTypes::NATIVE);
}
void OrvikAds::RequestNativeVideoAd() {
    RequestKind(AdTypes::NATIVEVIDEO);
}

void OrvikAds::RequestKind(AdTypes adType) {
    std::vector<int>* list = IndexList(adType);
    if (!list) return;
    if (!isInitialized || list->empty()) {
        Initialize();
        return;
    }
    *ReadyFlag(adType) = false;
    AdRequestHandler(adType);
}

void OrvikAds::SetNextAdCounter(AdTypes adType) {
    std::vector<int>* list = IndexList(adType);
    int* position = Position(adType);
    if (!list || !position) return;
    ++*position;
    if (*position >= static_cast<int>(list->size())) {
        ++seedValue;
        OrvikUtils::Shuffle(*list, seedValue);
        *position = 0;
    }
}

void OrvikAds::ShuffleAdCounters() {
    for (std::vector<int>* list :
         {&IconAds, &BannerAds, &InterstitialAds, &InterstitialVideoAds, &VideoAds, &NativeAds, &NativeVideoAds}) {
        ++seedValue;
        OrvikUtils::Shuffle(*list, seedValue);
    }
}

bool OrvikAds::FormBatch(AdTypes adType, AdData& entry, Batch& batch) {
    // Check first, move the counters after: a game that cannot serve the kind keeps its place in its files.
    const bool icon = !entry.iconFileLink.empty();
    switch (adType) {
        case AdTypes::ICON:
        case AdTypes::BANNER:
            if (!icon) return false;
            break;
        case AdTypes::INTERSTITIAL:
        case AdTypes::NATIVE:
            if (!icon || !HasUsable(entry.interstitialFileLink)) return false;
            break;
        case AdTypes::VIDEO:
            if (!HasUsable(entry.videoFileLink)) return false;
            break;
        case AdTypes::INTERSTITIALVIDEO:
            if (!icon || !HasUsable(entry.interstitialVideoLink) || !HasUsable(entry.interstitialFileLink))
                return false;
            break;
        case AdTypes::NATIVEVIDEO:
            if (!icon || !HasUsable(entry.interstitialVideoLink)) return false;
            break;
        default:
            return false;
    }
    std::vector<std::string> links;
    switch (adType) {
        case AdTypes::ICON:
        case AdTypes::BANNER:
            links = {entry.iconFileLink};
            break;
        case AdTypes::INTERSTITIAL:
        case AdTypes::NATIVE:
            AdvanceCounter(entry.interstitialFileCounter, entry.interstitialFileLink);
            links = {entry.interstitialFileLink[static_cast<size_t>(entry.interstitialFileCounter)],
                     entry.iconFileLink};
            break;
        case AdTypes::VIDEO:
            AdvanceCounter(entry.videoFileCounter, entry.videoFileLink);
            links = {entry.videoFileLink[static_cast<size_t>(entry.videoFileCounter)]};
            break;
        case AdTypes::INTERSTITIALVIDEO:
            AdvanceCounter(entry.interstitialVideoCounter, entry.interstitialVideoLink);
            AdvanceCounter(entry.interstitialFileCounter, entry.interstitialFileLink);
            links = {entry.interstitialVideoLink[static_cast<size_t>(entry.interstitialVideoCounter)],
                     entry.interstitialFileLink[static_cast<size_t>(entry.interstitialFileCounter)],
                     entry.iconFileLink};
            break;
        case AdTypes::NATIVEVIDEO:
            AdvanceCounter(entry.interstitialVideoCounter, entry.interstitialVideoLink);
            links = {entry.interstitialVideoLink[static_cast<size_t>(entry.interstitialVideoCounter)],
                     entry.iconFileLink};
            break;
        default:
            return false;
    }
    for (const std::string& link : links) {
        batch.downloadURLs.push_back(DownloadAddress(link));
        batch.savePaths.push_back(link);  // resolved against the cache root by ResolveBatch
    }
    return true;
}

void OrvikAds::AdRequestHandler(AdTypes adType) {
    std::vector<int>* list = IndexList(adType);
    if (!list || list->empty()) return;
    // A game listed for the kind that lacks one of the kind's files cannot form a batch; it is passed
    // over for this request, and the next game of the rotation is prepared instead. Two lengths of the
    // list cover the rest of this pass and a whole reshuffled one.
    for (size_t attempt = 0; attempt < 2 * list->size(); ++attempt) {
        SetNextAdCounter(adType);
        AdData* entry = CurrentAd(adType);
        if (!entry) continue;
        Batch batch;
        if (!FormBatch(adType, *entry, batch)) continue;
        ResolveBatch(adType, batch);
        return;
    }
    SharedUtils::ShowWarning_TD("No promoted game has every file a " + Shared::EnumText(adType) + " ad needs");
}

void OrvikAds::AdRequestCompleted(AdTypes adType, int TotalFiles) {
    int* counter = BatchCounter(adType);
    if (!counter) return;
    ++*counter;
    if (*counter >= TotalFiles) {
        *counter = 0;
        *ReadyFlag(adType) = true;
        if (adType == AdTypes::VIDEO && !OnVideoAdReady.empty()) OnVideoAdReady.Invoke();
    }
}

void OrvikAds::CountCompletion(AdTypes adType, int totalFiles, int generation) {
    // Reports of a batch that a newer request replaced say nothing about the new batch's files.
    if (generation != batchGeneration_[KindSlot(adType)]) return;
    AdRequestCompleted(adType, totalFiles);
}

}  // namespace OrvikInteractive::OrvikAds
