/*
 * Runs the endpoint groups in turn on one registry, where a path's first registration wins.
 */
#include "tools/kit-server/Endpoints.h"

namespace kitserver {

void RegisterEndpoints(EndpointRegistry& registry) {
    RegisterEchoEndpoint(registry);
    RegisterGdkEndpoints(registry);
    RegisterMediationEndpoints(registry);
    RegisterCrossPromoEndpoints(registry);
}

}  // namespace kitserver
