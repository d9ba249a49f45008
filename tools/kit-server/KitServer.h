#pragma once
// The stand-in kit server: serves a data folder on loopback, answers the region check and the registered
// POST endpoints, logs each request and injects the faults in force.
//
// Routing: paths under "/__control/" are the control endpoints (never logged or faulted); GET
// "/getconfig/pubvendors" is the region check; other GETs serve files of the data folder; POSTs go to the
// endpoint registered for the exact path (404 otherwise); other methods get 405. The path's faults are then
// applied to whatever reply was chosen, the request is logged, and the reply is sent (slowly, cut short or
// after a delay, as the faults say). The HTTP library parses and answers on a pool of worker threads that
// idle or slow clients cannot hold (see GuardedHttpServer); bodies above the limit are refused.
#include <filesystem>
#include <memory>
#include <string>

#include "tools/kit-server/EndpointRegistry.h"
#include "tools/kit-server/FaultTable.h"
#include "tools/kit-server/RegionReply.h"
#include "tools/kit-server/RequestLog.h"
#include "tools/kit-server/ServerLimits.h"

namespace kitserver {

struct KitServerOptions {
    std::filesystem::path dataDir;  // empty: no static files
    Region region = Region::Other;
    std::FILE* logStream = nullptr;  // not owned; each request's log line is written here
    ServerLimits limits;
};

class KitServer {
public:
    KitServer(KitServerOptions options, EndpointRegistry endpoints);
    ~KitServer();
    KitServer(const KitServer&) = delete;
    KitServer& operator=(const KitServer&) = delete;

    // Binds 127.0.0.1:`port` (0 picks a free port). The bound port, or -1 when binding failed.
    int Bind(int port);
    // Serves until Stop(); false when the server could not listen.
    bool Run();
    // Thread-safe. Ends waits of latency and trickle faults at once and makes Run() return; a Stop() that
    // comes before Run() has started listening may need repeating (Run() returns at once once stopped).
    void Stop();

    FaultTable& faults();
    RequestLog& requests();
    void SetRegion(Region region);
    Region region() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kitserver
