// The ad service's region reply ("/getconfig/pubvendors"), as the consent step reads it. Only a JSON
// object carrying the region member as a boolean may decide the region; anything else must read as
// "unknown" (no record), never as "outside the EEA".
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "kit/mediation/GoogleServiceResponse.h"
#include "platform/storage/JsonTextGuard.h"

using OrvikInteractive::Tandrel::GoogleServiceResponse;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::Text(data, size);
    const std::optional<GoogleServiceResponse> response = GoogleServiceResponse::FromJson(text);
    if (!response) return 0;
    // An independent reading of the same text must agree. The library alone refuses a whole text for a
    // number beyond a double, which the reader skips like any member it does not need.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        fuzzsupport::Require(!engine::JsonTextGuard::Scan(text).overflows.empty(),
                             "a region decided from a text that is not JSON", text);
        return 0;
    }
    fuzzsupport::Require(json.is_object() && json.contains("is_request_in_eea_or_unknown") &&
                             json["is_request_in_eea_or_unknown"].is_boolean(),
                         "a region decided from a reply without the member", text);
    fuzzsupport::Require(json["is_request_in_eea_or_unknown"].get<bool>() == response->IsFromEEA(),
                         "the region read differs from the reply", text);
    return 0;
}
