#pragma once
// ScreenPlacements looks up a screen's ad placement in the kit settings and, when the settings define none,
// gives the kit warning every screen gives: "Placement not defined for <name> in GDKSettings !".
#include <optional>
#include <string>

#include "kit/gdk/AdPlacements.h"
#include "kit/shared/Enumerations.h"

namespace OrvikInteractive::RozoVuvOze {

class ScreenPlacements {
public:
    static std::string MissingMessage(Shared::PlacementNames placementName);
    // The placement, or nullopt after the warning.
    static std::optional<AdPlacements> Find(Shared::PlacementNames placementName);
    // The missing-placement warning alone, for screens that looked the placement up earlier.
    static void WarnMissing(Shared::PlacementNames placementName);
};

}  // namespace OrvikInteractive::RozoVuvOze
