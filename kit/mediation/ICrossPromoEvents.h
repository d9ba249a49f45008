#pragma once
// House-ad displays and taps as an analytics backend receives them.
#include <string>

#include "kit/shared/Enumerations.h"

namespace OrvikInteractive::Tandrel {

class ICrossPromoEvents {
public:
    virtual ~ICrossPromoEvents() = default;
    virtual void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName) = 0;
    virtual void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName) = 0;
};

}  // namespace OrvikInteractive::Tandrel
