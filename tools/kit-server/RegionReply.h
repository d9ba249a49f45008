#pragma once
// The stand-in for the ad service's region check (GET /getconfig/pubvendors). The game reads one member
// of the reply, "is_request_in_eea_or_unknown"; a reply that is not a JSON object leaves its region
// unknown, which is what the "unknown" setting sends.
#include <optional>
#include <string>
#include <string_view>

namespace kitserver {

enum class Region { Eea, Other, Unknown };

class RegionReply {
public:
    static constexpr std::string_view kPath = "/getconfig/pubvendors";

    // "eea", "other" or "unknown".
    static std::optional<Region> Parse(std::string_view name);
    static const char* Name(Region region);
    static std::string Body(Region region);
};

}  // namespace kitserver
