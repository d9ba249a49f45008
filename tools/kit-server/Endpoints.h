#pragma once
// The list of POST endpoint groups the stand-in server offers. Each group lives in its own source file;
// adding one means a Register function here, a call in Endpoints.cpp and the file in CMakeLists.txt.
#include "tools/kit-server/EndpointRegistry.h"

namespace kitserver {

void RegisterEndpoints(EndpointRegistry& registry);

// "/__echo": the received fields back as JSON, for tests of the client's form encoding.
void RegisterEchoEndpoint(EndpointRegistry& registry);

}  // namespace kitserver
