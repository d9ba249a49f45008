#include "kit/mediation/GoogleServiceResponse.h"

#include "platform/storage/JsonHelpers.h"

namespace OrvikInteractive::Tandrel {

std::optional<GoogleServiceResponse> GoogleServiceResponse::FromJson(std::string_view text) {
    std::optional<engine::ordered_json> root = engine::JsonHelpers::Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    auto member = root->find("is_request_in_eea_or_unknown");
    // A reply without the member says nothing about the region; reading it as "outside" would waive consent.
    if (member == root->end() || !member->is_boolean()) return std::nullopt;
    GoogleServiceResponse response;
    response.is_request_in_eea_or_unknown = member->get<bool>();
    return response;
}

}  // namespace OrvikInteractive::Tandrel
