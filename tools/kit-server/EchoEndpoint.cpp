// The echo endpoint answers with the fields it received, unmasked and in order, as
// {"fields":[{"name":..,"value":..},...]}. It lets the client's tests compare what they sent with what a
// server decoded without reading the request log, and it is the pattern for the kit's own endpoints.
#include <nlohmann/json.hpp>

#include "tools/kit-server/Endpoints.h"

namespace kitserver {

void RegisterEchoEndpoint(EndpointRegistry& registry) {
    registry.Add(
        "/__echo", "the received form fields, in order and unmasked, as JSON", [](const EndpointRequest& request) {
            nlohmann::ordered_json fields = nlohmann::ordered_json::array();
            for (const auto& field : request.fields) fields.push_back({{"name", field.name}, {"value", field.value}});
            const nlohmann::ordered_json reply = {{"fields", fields}};
            return EndpointReply::Json(reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        });
}

}  // namespace kitserver
