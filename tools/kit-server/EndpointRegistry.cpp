/*
 * Keeps handlers by exact path and gives them what they need to answer. Add fills the list and
 * Find scans it. A handler reads fields and data files through EndpointRequest, then builds its
 * answer with Text or Json.
 */
#include "tools/kit-server/EndpointRegistry.h"

#include <fstream>
#include <sstream>

#include "tools/kit-server/SafePath.h"

namespace kitserver {

std::string EndpointRequest::Field(std::string_view name) const {
    for (const auto& field : fields) {
        if (field.name == name) return field.value;
    }
    return {};
}

bool EndpointRequest::HasField(std::string_view name) const {
    for (const auto& field : fields) {
        if (field.name == name) return true;
    }
    return false;
}

std::optional<std::string> EndpointRequest::ReadDataFile(std::string_view relative) const {
    const SafePath::Resolution resolved = SafePath::ForRelative(dataDir, relative);
    if (resolved.verdict != SafePath::Verdict::Ok) return std::nullopt;
    std::ifstream in(resolved.file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // An empty file inserts nothing, which sets failbit on content, not badbit on in, so the
    // result is "" and not nullopt.
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

EndpointReply EndpointReply::Text(std::string body, int status) {
    return {status, std::move(body)};
}

EndpointReply EndpointReply::Json(std::string body, int status) {
    return {status, std::move(body), "application/json"};
}

bool EndpointRegistry::Add(std::string path, std::string summary, PostHandler handler) {
    if (!path.starts_with('/') || path.starts_with("/__control/") || !handler || Find(path)) return false;
    endpoints_.push_back({std::move(path), std::move(summary), std::move(handler)});
    return true;
}

// The pointer aims into endpoints_, so a later Add may reallocate the vector and leave it
// dangling; finish registering before holding one.
const EndpointRegistry::Endpoint* EndpointRegistry::Find(std::string_view path) const {
    for (const auto& endpoint : endpoints_) {
        if (endpoint.path == path) return &endpoint;
    }
    return nullptr;
}

}  // namespace kitserver
