#pragma once
// The ad service's answer to the region check. Only one member is relied on; the service itself sets it for
// players in the European Economic Area and for those it cannot place.
#include <optional>
#include <string_view>

namespace OrvikInteractive::Tandrel {

struct GoogleServiceResponse {
    bool is_request_in_eea_or_unknown = false;

    bool IsFromEEA() const { return is_request_in_eea_or_unknown; }

    // The record, or nullopt when the text is not a JSON object carrying the member as a boolean.
    static std::optional<GoogleServiceResponse> FromJson(std::string_view text);
};

}  // namespace OrvikInteractive::Tandrel
