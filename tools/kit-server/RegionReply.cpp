/*
 * Converts the simulated region between its control name, its enum value and the JSON body sent to
 * the game. Names match exactly, in lower case, and anything else gives nullopt.
 */
#include "tools/kit-server/RegionReply.h"

namespace kitserver {

std::optional<Region> RegionReply::Parse(std::string_view name) {
    if (name == "eea") return Region::Eea;
    if (name == "other") return Region::Other;
    if (name == "unknown") return Region::Unknown;
    return std::nullopt;
}

const char* RegionReply::Name(Region region) {
    switch (region) {
        case Region::Eea:
            return "eea";
        case Region::Other:
            return "other";
        case Region::Unknown:
            return "unknown";
    }
    return "?";
}

std::string RegionReply::Body(Region region) {
    switch (region) {
        case Region::Eea:
            return R"({"is_request_in_eea_or_unknown":true})";
        case Region::Other:
            return R"({"is_request_in_eea_or_unknown":false})";
        // Unknown answers a bare JSON null, not an object, so the client finds no flag to read.
        case Region::Unknown:
            return "null";
    }
    return "null";
}

}  // namespace kitserver
