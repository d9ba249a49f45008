#pragma once
// The banner sizes the mediation settings name. The numbers are those of the settings asset and of the kit
// server's banner records (there is no member 0); the ad network SDK has its own numbering, so sizes are
// translated by name (TDSettings::GetBannerSize).
#include <array>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::Tandrel {

enum class BannerSizes { LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4 };

}  // namespace OrvikInteractive::Tandrel

namespace OrvikInteractive::Shared {

template <>
struct EnumTable<Tandrel::BannerSizes> {
    using B = Tandrel::BannerSizes;
    static constexpr std::array<EnumMember<B>, 4> members{{
        {"LARGE", B::LARGE},
        {"RECTANGLE", B::RECTANGLE},
        {"BANNER", B::BANNER},
        {"SMART", B::SMART},
    }};
};

}  // namespace OrvikInteractive::Shared
