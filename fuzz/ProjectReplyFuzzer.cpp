// The kit server's two project-sync replies, "/gdk/fetchproject.php" (the project record) and
// "/gdk/fetchadplacements.php" (the placement list), as GDK_Initializer applies them. The first byte picks
// the reply; the rest is its text. A refused reply must leave the kit settings exactly as they were, and
// an applied one may only leave values the kit's enumerations know.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_Initializer.h"
#include "kit/shared/EnumNames.h"
#include "kit/shared/SharedUtils.h"
#include "platform/storage/JsonHelpers.h"

using namespace OrvikInteractive::RozoVuvOze;
using OrvikInteractive::Shared::EnumFromValue;
using OrvikInteractive::Shared::SharedUtils;

namespace {
const GDKSettings* shipped = nullptr;
const std::string* shippedText = nullptr;

std::string Snapshot(const GDKSettings& settings) {
    return engine::JsonHelpers::ToJsonText(settings);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    shipped = new GDKSettings(GDKSettings::Instance());
    shippedText = new std::string(Snapshot(*shipped));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GDKSettings::Instance() = *shipped;
    SharedUtils::EnableLogs = true;
    const bool placements = data[0] & 1;
    const std::string reply = fuzzsupport::Text(data + 1, size - 1);

    const bool applied =
        placements ? GDK_Initializer::ApplyAdPlacements(reply) : GDK_Initializer::ApplyProjectRecord(reply);

    const GDKSettings& now = GDKSettings::Instance();
    if (!applied)
        fuzzsupport::Require(Snapshot(now) == *shippedText, "a refused reply changed the kit settings", reply);
    fuzzsupport::Require(EnumFromValue<CampaignType>(static_cast<int>(now.CampaignType)).has_value() &&
                             EnumFromValue<CampaignType>(static_cast<int>(now.ReceiveUniversalAds)).has_value(),
                         "a campaign setting is no CampaignType", reply);
    for (const AdPlacements& placement : now.AdPlacement) {
        fuzzsupport::Require(
            EnumFromValue<OrvikInteractive::Shared::PlacementNames>(static_cast<int>(placement.PlacementName)) &&
                EnumFromValue<OrvikInteractive::Shared::PlacementTypes>(static_cast<int>(placement.PlacementType)),
            "a placement holds a value no enumeration knows", reply);
    }
    return 0;
}
