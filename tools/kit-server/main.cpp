// classday-kit-server: the local stand-in for the maker's kit server and the ad service's region check.
#include <classday_build_info.h>
#include <malloc.h>
#include <pthread.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

#include "tools/kit-server/Endpoints.h"
#include "tools/kit-server/KitServer.h"

namespace {

std::string HelpFooter(const kitserver::EndpointRegistry& registry) {
    std::string text = R"(
Prints exactly one line, "listening on http://127.0.0.1:PORT", when it is ready, then one JSON line per
request to stdout (or to --log FILE). It listens on 127.0.0.1 only and stops cleanly on SIGTERM or SIGINT.

Data folder (--data DIR):
  Every regular file under DIR is served by GET at its relative path, for example the house-ad media
  DIR/orvikads/ads/<project id>/<file> at /orvikads/ads/<project id>/<file>. Requests whose path holds
  "..", ".", empty segments, backslashes or percent-encoded dots, slashes or NULs are refused with 403,
  as are files whose real path (symlinks resolved) lies outside DIR. The POST endpoints below read their
  replies from files under DIR as their descriptions say.

Endpoints:
  GET  /getconfig/pubvendors   region check: {"is_request_in_eea_or_unknown":true} for eea, false for
                               other, and the non-object "null" for unknown
)";
    for (const auto& endpoint : registry.endpoints()) {
        std::string line = "  POST " + endpoint.path;
        if (line.size() < 31) line.resize(31, ' ');
        text += line + endpoint.summary + "\n";
    }
    text += R"(  GET  anything else           a file of the data folder (404 when missing, 403 when refused)
  POST anything else           404

Faults (--fault PATH=SPEC, repeatable; PATH "*" covers every path without its own entry):
  SPEC is a comma-separated list of items:
    status:N      reply with HTTP status N (100-599)
    latency:MS    wait MS milliseconds before answering
    error-text    status 200 with the body "Invalid Request! Signature mismatch."
    truncate      send only the first half of the body
    nonjson       replace the body with an HTML page
    drop          send the headers, then close the connection without the body
    trickle:BPS   send the body at BPS bytes per second
    none          no fault
  e.g. --fault /gdk/fetchproject.php=status:500 --fault /orvikads/ads/7/icon.png=latency:2000,trickle:50

Control endpoints (not logged, not faulted; refused with 403 unless addressed to 127.0.0.1 or localhost
and, when the request names an Origin, sent from this server's own page):
  GET  /__control/          the control page: live request log, faults, region, served catalogue and media
  GET  /__control/faults    {"faults":[{"path":"/x","fault":"status:500"}]}
  GET  /__control/region    {"region":"other","body":"<the region check's reply>"}
  GET  /__control/endpoints the paths the server answers, {"endpoints":[{"method":"POST","path":"/x"}]}
  GET  /__control/files     {"catalogue":"/orvikads/catalogue.json","media":["/orvikads/ads/..."]}
  POST /__control/fault     fields path, fault (a SPEC; "none" clears)
  POST /__control/region    field region (eea, other, unknown)
  GET  /__control/requests  the request log as JSON lines:
         {"seq":1,"time":"2027-01-03T05:30:01.123Z","method":"POST","path":"/x","query":[],
          "fields":[{"name":"a","value":"1"}],
          "status":200,"fault":""}
  POST /__control/clear     empties the request log
  POST /__control/reset     removes every fault, empties the log and restores the --region answer
Field values whose names contain key, secret, signature, token, password or auth are logged as "***".

Limits: request bodies above 16 MiB are refused with 413 (chunked ones too); a request must arrive within
10 s of its first byte and a connection idle for 5 s is closed; at most 512 connections are open at once.
The request log keeps the latest 1000 requests, each name and value cut to 512 bytes, 64 fields each.
)";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Signals are taken by one thread with sigwait-style calls; block them before any thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Request bodies of a megabyte or more get pages of their own, given back to the system once answered;
    // glibc's moving threshold would otherwise keep each worker's largest body resident for good.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);

    kitserver::EndpointRegistry registry;
    kitserver::RegisterEndpoints(registry);

    CLI::App app{"classday-kit-server: a local stand-in for the maker's kit server and the ad service's region check"};
    int port = 0;
    std::string dataDir;
    std::string logFile;
    std::string regionName = "other";
    std::vector<std::string> faultTexts;
    app.set_version_flag("--version", "classday-kit-server " CLASSDAY_VERSION " (commit " CLASSDAY_BUILD_COMMIT ")",
                         "Print the version and the build's commit");
    app.add_option("--port", port, "TCP port on 127.0.0.1; 0 picks a free one (default 0)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data", dataDir, "data folder to serve (see below)")->check(CLI::ExistingDirectory);
    app.add_option("--log", logFile, "write the request log to FILE (appending) instead of stdout");
    app.add_option("--region", regionName, "region check answer: eea, other or unknown (default other)")
        ->check(CLI::IsMember({"eea", "other", "unknown"}));
    app.add_option("--fault", faultTexts, "PATH=SPEC fault to inject (repeatable; see below)");
    app.footer(HelpFooter(registry));
    CLI11_PARSE(app, argc, argv);

    kitserver::KitServerOptions options;
    options.dataDir = dataDir;
    options.region = *kitserver::RegionReply::Parse(regionName);
    options.logStream = stdout;
    std::FILE* logStream = nullptr;
    if (!logFile.empty()) {
        logStream = std::fopen(logFile.c_str(), "a");
        if (!logStream) {
            std::fprintf(stderr, "cannot open log file %s\n", logFile.c_str());
            return 2;
        }
        options.logStream = logStream;
    }

    kitserver::KitServer server(std::move(options), std::move(registry));
    for (const std::string& text : faultTexts) {
        std::string path;
        kitserver::FaultSpec spec;
        std::string error;
        if (!kitserver::FaultTable::ParseAssignment(text, path, spec, error)) {
            std::fprintf(stderr, "--fault: %s\n", error.c_str());
            return 2;
        }
        server.faults().Set(path, spec);
    }

    const int boundPort = server.Bind(port);
    if (boundPort < 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }

    std::atomic<bool> finished{false};
    std::thread signalWatcher([&] {
        const timespec tick{0, 100 * 1000 * 1000};
        bool stopRequested = false;
        while (!finished.load()) {
            if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) stopRequested = true;
            // Repeated until Run() returns: a stop that lands before listening has begun would be lost.
            if (stopRequested) server.Stop();
        }
    });

    std::printf("listening on http://127.0.0.1:%d\n", boundPort);
    std::fflush(stdout);
    const bool served = server.Run();
    finished = true;
    signalWatcher.join();
    if (logStream) std::fclose(logStream);
    return served ? 0 : 1;
}
