/*
 * Turns ad enum values and errors into readable text. The switches have no default label, which
 * lets compiler warnings point out an enumerator added without a name, while a value outside the
 * enum falls through to the unknown text.
 */
#include "platform/sdk/AdTypes.h"

namespace engine {

// The result is a string literal: it stays valid throughout the program and must not be freed.
const char* AdBannerSizeName(AdBannerSize size) {
    switch (size) {
        case AdBannerSize::BANNER:
            return "BANNER";
        case AdBannerSize::LARGE:
            return "LARGE";
        case AdBannerSize::RECTANGLE:
            return "RECTANGLE";
        case AdBannerSize::SMART:
            return "SMART";
    }
    return "UNKNOWN";
}

const char* AdBannerPositionName(AdBannerPosition position) {
    switch (position) {
        case AdBannerPosition::TOP:
            return "TOP";
        case AdBannerPosition::BOTTOM:
            return "BOTTOM";
    }
    return "UNKNOWN";
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedVideo:
            return "rewarded video";
    }
    return "unknown";
}

std::string AdError::ToString() const {
    return "code " + std::to_string(code) + ": " + description;
}

}  // namespace engine
