#pragma once
// The list of POST endpoint groups the stand-in server offers. Each group lives in its own source file;
// adding one means a Register function here, a call in Endpoints.cpp and the file in CMakeLists.txt.
#include "tools/kit-server/EndpointRegistry.h"

namespace kitserver {

void RegisterEndpoints(EndpointRegistry& registry);

// "/__echo": the received fields back as JSON, for tests of the client's form encoding.
void RegisterEchoEndpoint(EndpointRegistry& registry);

// "/gdk/fetchproject.php" and "/gdk/fetchadplacements.php": the project record and the ad placements.
void RegisterGdkEndpoints(EndpointRegistry& registry);

// "/em/fetchServerAdIds.php": the project's banner records and ad ids.
void RegisterMediationEndpoints(EndpointRegistry& registry);

// "/orvikads/scripts/fetchcpproject.php" and "/orvikads/scripts/fetchcpadurl.php": the cross-promotion
// catalogue (the media are static files under orvikads/ads/).
void RegisterCrossPromoEndpoints(EndpointRegistry& registry);

}  // namespace kitserver
