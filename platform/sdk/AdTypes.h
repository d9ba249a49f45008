#pragma once
// The values the ad network SDK talks in: banner sizes and positions, the error its failure events carry,
// the reward of a rewarded video, and the ad formats a presenter shows.
#include <string>

namespace engine {

enum class AdBannerSize { BANNER = 0, LARGE = 1, RECTANGLE = 2, SMART = 3 };
enum class AdBannerPosition { TOP = 1, BOTTOM = 2 };
enum class AdFormat { Banner, Interstitial, RewardedVideo };

const char* AdBannerSizeName(AdBannerSize size);
const char* AdBannerPositionName(AdBannerPosition position);
const char* AdFormatName(AdFormat format);

struct AdError {
    // Codes of the local ad network; a real network has its own.
    static constexpr int kNotInitialized = 508;
    static constexpr int kNoFill = 509;
    static constexpr int kNotReady = 510;
    static constexpr int kShowFailed = 520;
    static constexpr int kAlreadyShowing = 521;

    int code = 0;
    std::string description;

    // "code 509: No fill" — what a failure handler logs as the SDK's error text.
    std::string ToString() const;
};

struct AdPlacementInfo {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

}  // namespace engine
