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

const std::vector<OrvikAds::Kind>& OrvikAds::Kinds() {
    using K = OrvikAds;
    // In this order: the seeded reshuffle of every kind's list (ShuffleAdCounters) depends on it.
    static const std::vector<Kind> kinds = {
        {AdTypes::ICON, AdTypes::ICON, &K::IconAds, &K::currentIcon, &K::isIconAdReady, &K::iconFilesCounter, {}, true},
        {AdTypes::BANNER,
         AdTypes::ICON,
         &K::BannerAds,
         &K::currentBanner,
         &K::isBannerAdReady,
         &K::bannerFilesCounter,
         {},
         true},
        {AdTypes::INTERSTITIAL,
         AdTypes::INTERSTITIAL,
         &K::InterstitialAds,
         &K::currentInterstitial,
         &K::isInterstitialAdReady,
         &K::interstitialFilesCounter,
         {{&AdData::interstitialFileLink, &AdData::interstitialFileCounter}},
         true},
        {AdTypes::INTERSTITIALVIDEO,
         AdTypes::INTERSTITIALVIDEO,
         &K::InterstitialVideoAds,
         &K::currentInterstitialVideo,
         &K::isInterstitialVideoAdReady,
         &K::interstitialVideoFilesCounter,
         {{&AdData::interstitialVideoLink, &AdData::interstitialVideoCounter},
          {&AdData::interstitialFileLink, &AdData::interstitialFileCounter}},
         true},
        {AdTypes::VIDEO,
         AdTypes::VIDEO,
         &K::VideoAds,
         &K::currentVideo,
         &K::isVideoAdReady,
         &K::videoFilesCounter,
         {{&AdData::videoFileLink, &AdData::videoFileCounter}},
         false},
        {AdTypes::NATIVE,
         AdTypes::INTERSTITIAL,
         &K::NativeAds,
         &K::currentNative,
         &K::isNativeAdReady,
         &K::nativeFilesCounter,
         {{&AdData::interstitialFileLink, &AdData::interstitialFileCounter}},
         true},
        {AdTypes::NATIVEVIDEO,
         AdTypes::INTERSTITIALVIDEO,
         &K::NativeVideoAds,
         &K::currentNativeVideo,
         &K::isNativeVideoAdReady,
         &K::nativeVideoFilesCounter,
         {{&AdData::interstitialVideoLink, &AdData::interstitialVideoCounter}},
         true},
    };
    return kinds;
}

const OrvikAds::Kind* OrvikAds::KindOf(AdTypes adType) {
    for (const Kind& kind : Kinds())
        if (kind.type == adType) return &kind;
    return nullptr;
}

std::vector<int>* OrvikAds::IndexList(AdTypes adType) {
    const Kind* kind = KindOf(adType);
    return kind ? &(this->*kind->list) : nullptr;
}

int* OrvikAds::Position(AdTypes adType) {
    const Kind* kind = KindOf(adType);
    return kind ? &(this->*kind->position) : nullptr;
}

bool* OrvikAds::ReadyFlag(AdTypes adType) {
    const Kind* kind = KindOf(adType);
    return kind ? &(this->*kind->ready) : nullptr;
}

int* OrvikAds::BatchCounter(AdTypes adType) {
    const Kind* kind = KindOf(adType);
    return kind ? &(this->*kind->batchCounter) : nullptr;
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
    for (const Kind& kind : Kinds()) {
        ++seedValue;
        OrvikUtils::Shuffle(this->*kind.list, seedValue);
    }
}

bool OrvikAds::FormBatch(AdTypes adType, AdData& entry, Batch& batch) {
    const Kind* kind = KindOf(adType);
    if (!kind) return false;
    // Check first, move the counters after: a game that cannot serve the kind keeps its place in its files.
    if (kind->icon && entry.iconFileLink.empty()) return false;
    for (const Kind::Rotating& files : kind->rotating)
        if (!HasUsable(entry.*files.links)) return false;
    std::vector<std::string> links;
    for (const Kind::Rotating& files : kind->rotating) {
        int& counter = entry.*files.counter;
        AdvanceCounter(counter, entry.*files.links);
        links.push_back((entry.*files.links)[static_cast<size_t>(counter)]);
    }
    if (kind->icon) links.push_back(entry.iconFileLink);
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
        if (adType == AdTypes::VIDEO && !OnVideoAdReady->empty()) OnVideoAdReady->Invoke();
    }
}

void OrvikAds::CountCompletion(AdTypes adType, int totalFiles, int generation) {
    // Reports of a batch that a newer request replaced say nothing about the new batch's files.
    if (generation != batchGeneration_[KindSlot(adType)]) return;
    AdRequestCompleted(adType, totalFiles);
}

}  // namespace OrvikInteractive::OrvikAds
