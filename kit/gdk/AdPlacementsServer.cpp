/*
 * Converts a server placement by looking up both names before building anything, so one unknown
 * name rejects the whole entry.
 */
#include "kit/gdk/AdPlacementsServer.h"

namespace OrvikInteractive::RozoVuvOze {

std::optional<AdPlacements> AdPlacementsServer::ToAdPlacements() const {
    auto name = Shared::EnumFromName<Shared::PlacementNames>(Placement);
    auto type = Shared::EnumFromName<Shared::PlacementTypes>(PlacementType);
    if (!name || !type) return std::nullopt;
    return AdPlacements(Use != 0, *name, *type);
}

}  // namespace OrvikInteractive::RozoVuvOze
