#pragma once
// Where the ad service places the player for data-protection purposes.
#include <array>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::Tandrel {

enum class EEARegionStatus { Unknown = 0, InEEA = 1, NotInEEA = 2 };

}  // namespace OrvikInteractive::Tandrel

namespace OrvikInteractive::Shared {

template <>
struct EnumTable<Tandrel::EEARegionStatus> {
    using R = Tandrel::EEARegionStatus;
    static constexpr std::array<EnumMember<R>, 3> members{{
        {"Unknown", R::Unknown},
        {"InEEA", R::InEEA},
        {"NotInEEA", R::NotInEEA},
    }};
};

}  // namespace OrvikInteractive::Shared
