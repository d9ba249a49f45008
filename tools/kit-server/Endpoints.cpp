#include "tools/kit-server/Endpoints.h"

namespace kitserver {

void RegisterEndpoints(EndpointRegistry& registry) {
    RegisterEchoEndpoint(registry);
}

}  // namespace kitserver
