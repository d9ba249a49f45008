/*
 * Wraps the settings lookup so that a missing placement is reported in one wording, whether Find
 * does the lookup or the screen did it earlier.
 */
#include "kit/gdk/ScreenPlacements.h"

#include "kit/gdk/GDKSettings.h"
#include "kit/shared/SharedUtils.h"

namespace OrvikInteractive::RozoVuvOze {

std::string ScreenPlacements::MissingMessage(Shared::PlacementNames placementName) {
    return "Placement not defined for " + Shared::EnumText(placementName) + " in GDKSettings !";
}

// The warning does not stop the caller, who must still test the optional before using it.
std::optional<AdPlacements> ScreenPlacements::Find(Shared::PlacementNames placementName) {
    auto placement = GDKSettings::GetPlacementByName(placementName);
    if (!placement) WarnMissing(placementName);
    return placement;
}

void ScreenPlacements::WarnMissing(Shared::PlacementNames placementName) {
    Shared::SharedUtils::ShowWarning_GDK(MissingMessage(placementName));
}

}  // namespace OrvikInteractive::RozoVuvOze
