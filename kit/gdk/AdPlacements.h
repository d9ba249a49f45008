#pragma once
// One screen's ad placement: whether the screen shows ads at all and whether they come from the ad network,
// the cross-promotion, or both in turn. Screens look theirs up by name (GDKSettings::GetPlacementByName) and
// hand it to the ads facade.
#include "kit/shared/Enumerations.h"

namespace OrvikInteractive::RozoVuvOze {

struct AdPlacements {
    bool Use = false;
    Shared::PlacementNames PlacementName = Shared::PlacementNames::MainMenu;
    Shared::PlacementTypes PlacementType = Shared::PlacementTypes::Network;

    AdPlacements() = default;
    AdPlacements(bool use, Shared::PlacementNames placementName, Shared::PlacementTypes placementType)
        : Use(use), PlacementName(placementName), PlacementType(placementType) {}

    bool operator==(const AdPlacements&) const = default;

    template <class V>
    void Visit(V& v) {
        v("Use", Use);
        v("PlacementName", PlacementName);
        v("PlacementType", PlacementType);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
