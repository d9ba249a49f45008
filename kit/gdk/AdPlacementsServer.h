#pragma once
// A placement as the kit server sends it: names instead of numbers and an integer switch. ToAdPlacements
// turns it into the settings' form, refusing names that are no member of their enumeration.
#include <optional>
#include <string>
#include <utility>

#include "kit/gdk/AdPlacements.h"

namespace OrvikInteractive::RozoVuvOze {

struct AdPlacementsServer {
    std::string Placement;
    std::string PlacementType;
    int Use = 0;  // 0 = off, anything else = on

    AdPlacementsServer() = default;
    AdPlacementsServer(std::string placment, std::string placementType, int use)
        : Placement(std::move(placment)), PlacementType(std::move(placementType)), Use(use) {}

    // nullopt when Placement is no PlacementNames name or PlacementType no PlacementTypes name (exact case).
    std::optional<AdPlacements> ToAdPlacements() const;

    template <class V>
    void Visit(V& v) {
        v("Placement", Placement);
        v("PlacementType", PlacementType);
        v("Use", Use);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
