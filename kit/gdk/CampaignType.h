#pragma once
// The scope of the house ads a project receives, as the kit server numbers it: only the project's own
// campaign, the brand's, the category's, or every campaign of the maker.
#include <array>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::RozoVuvOze {

enum class CampaignType { LocalCampaign = 0, BrandCampaign = 1, CategoryCampaign = 2, UniversalCampaign = 3 };

}  // namespace OrvikInteractive::RozoVuvOze

namespace OrvikInteractive::Shared {

template <>
struct EnumTable<RozoVuvOze::CampaignType> {
    using C = RozoVuvOze::CampaignType;
    static constexpr std::array<EnumMember<C>, 4> members{{
        {"LocalCampaign", C::LocalCampaign},
        {"BrandCampaign", C::BrandCampaign},
        {"CategoryCampaign", C::CategoryCampaign},
        {"UniversalCampaign", C::UniversalCampaign},
    }};
};

}  // namespace OrvikInteractive::Shared
