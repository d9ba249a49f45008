#pragma once
// The banner size and position the kit server chose for one store ("Google", "Apple" or "Amazon"), as the
// first line of the mediation-data reply carries it. An empty Platform marks a store the server sent nothing
// for.
#include <string>
#include <utility>

namespace OrvikInteractive::Tandrel {

struct BannerData {
    std::string Platform;
    int BannerSize = 0;      // a BannerSizes number
    int BannerPosition = 0;  // 1 top, 2 bottom

    BannerData() = default;
    BannerData(std::string platform, int bannerSize, int bannerPosition)
        : Platform(std::move(platform)), BannerSize(bannerSize), BannerPosition(bannerPosition) {}

    bool operator==(const BannerData&) const = default;

    template <class V>
    void Visit(V& v) {
        v("Platform", Platform);
        v("BannerSize", BannerSize);
        v("BannerPosition", BannerPosition);
    }
};

}  // namespace OrvikInteractive::Tandrel
