#include "kit/crosspromo/OrvikUtils.h"

#include "platform/engine/Random.h"

namespace OrvikInteractive::OrvikAds {

float OrvikUtils::GetAppRatingFill() {
    return engine::Random::Range(0.85f, 0.95f);
}

std::string OrvikUtils::GetAppRatingValue() {
    return FormatAppRatingValue(engine::Random::Range(kMinRatingCount, kMaxRatingCountExclusive));
}

std::string OrvikUtils::FormatAppRatingValue(int count) {
    // Tenths of a thousand, cut off: done on integers so that 45300 gives 45.3 and never 45.2 through a
    // binary fraction just below it.
    const int tenths = (count < 0 ? 0 : count) / 100;
    return "(" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "K)";
}

}  // namespace OrvikInteractive::OrvikAds
