#pragma once
// One media file of a promoted game, as the ad-file reply lists it. `FileLink` is both the address of the
// file after the media prefix and its path under the cache root; its first segment is the project id.
// `AdType` holds an AdTypes number: 1 icon, 2 interstitial image, 4 video, 7 interstitial video.
#include <string>

namespace OrvikInteractive::OrvikAds {

struct CrossPromoURL {
    std::string Name;
    int Project = 0;
    int AdType = 0;
    std::string FileLink;
    std::string DownloadLink;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Project", Project);
        v("AdType", AdType);
        v("FileLink", FileLink);
        v("DownloadLink", DownloadLink);
    }
};

}  // namespace OrvikInteractive::OrvikAds
