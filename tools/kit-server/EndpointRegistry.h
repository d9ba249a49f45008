#pragma once
// The POST endpoints of the stand-in server, by exact request path.
//
// Each endpoint is a handler that receives the decoded form fields in the order they were sent (secrets
// unmasked; only the log masks them) and returns a status and a body. Endpoints live in their own source
// files, each with a `RegisterXxxEndpoints(EndpointRegistry&)` function that Endpoints.cpp calls; see
// EchoEndpoint.cpp for the smallest example. Handlers run on the server's worker threads, several at once:
// keep them free of shared mutable state, or guard it. The server applies the path's faults after the
// handler returns and writes the request log, so handlers neither log nor sleep.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kit-server/UrlForm.h"

namespace kitserver {

struct EndpointRequest {
    std::string path;
    FormFields fields;
    std::filesystem::path dataDir;  // empty when the server runs without --data

    // The first value of field `name`, or "" when absent.
    std::string Field(std::string_view name) const;
    bool HasField(std::string_view name) const;
    // The content of a file under the data folder (same refusals as static GET); nothing when the file
    // is missing, unreadable or the path is refused.
    std::optional<std::string> ReadDataFile(std::string_view relative) const;
};

struct EndpointReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";

    static EndpointReply Text(std::string body, int status = 200);
    static EndpointReply Json(std::string body, int status = 200);
};

using PostHandler = std::function<EndpointReply(const EndpointRequest&)>;

class EndpointRegistry {
public:
    struct Endpoint {
        std::string path;
        std::string summary;  // one line for --help: what it answers and which data files it reads
        PostHandler handler;
    };

    // False (nothing added) for a path without a leading '/', a "/__control/" path, a duplicate or an
    // empty handler.
    bool Add(std::string path, std::string summary, PostHandler handler);
    const Endpoint* Find(std::string_view path) const;
    const std::vector<Endpoint>& endpoints() const { return endpoints_; }

private:
    std::vector<Endpoint> endpoints_;
};

}  // namespace kitserver
