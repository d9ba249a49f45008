/*
 * Answers each HTTP request in stages: a method handler gathers the body, Handle gets a reply from
 * Route, alters it by the path's fault, logs it, waits out any latency and passes it to Send.
 * Control requests branch off first and read or change the same faults, log and region, so their
 * changes affect later replies. That state sits in Impl and is shared by the worker threads:
 * region is atomic, and stopMutex guards the stop flag. Bind comes before Run; Stop wakes sleeping
 * workers before it ends the listening, and the destructor relies on that order.
 */
#include "tools/kit-server/KitServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/kit-server/ControlPage.h"
#include "tools/kit-server/GuardedHttpServer.h"
#include "tools/kit-server/SafePath.h"

namespace kitserver {

namespace {
// The closing slash counts: "/__control" without it is an ordinary request, which is logged and
// can be faulted.
constexpr std::string_view kControlPrefix = "/__control/";
// Holds "Invalid" with its capital as well as "mismatch", so it meets the refusal words that
// ProjectRecords.h lists for both clients.
constexpr const char* kErrorText = "Invalid Request! Signature mismatch.";
constexpr const char* kNonJsonBody =
    "<html><head><title>Service</title></head><body><h1>Temporarily unavailable</h1></body></html>";

// The comparison is exact in case, and only the last suffix counts: "a.png" is image/png, while
// "a.PNG" falls through to the generic type.
std::string ContentTypeFor(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".mp4") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    if (ext == ".json") return "application/json";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".html") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// Both paths have no leading slash because joining an absolute path to dataDir would discard
// dataDir. FilesJson adds the slash when it builds the request path.
constexpr std::string_view kCataloguePath = "orvikads/catalogue.json";
constexpr std::string_view kMediaFolder = "orvikads/ads";
constexpr std::size_t kMaxListedMedia = 500;

// The control endpoints answer only requests addressed to this server by its loopback name, and take no
// request sent from another site's page: a browser on the same machine must not let any web page it shows
// reach them (by a form posted to 127.0.0.1 or by a name that resolves there).
bool FromOwnOrigin(const httplib::Request& request) {
    // The Host must carry the port the request came in on: on port 8080, "localhost:8080" passes,
    // while "localhost" and "example.com:8080" are refused.
    const std::string port = std::to_string(request.local_port);
    const std::string host = request.get_header_value("Host");
    if (host != "127.0.0.1:" + port && host != "localhost:" + port) return false;
    const std::string origin = request.get_header_value("Origin");
    // A client that sends no Origin, such as a command-line tool, passes. Otherwise it must match
    // the very Host used, so a page opened as localhost cannot post to 127.0.0.1.
    return origin.empty() || origin == "http://" + host;
}

// Compact JSON on one line. Invalid UTF-8 in a path or file name becomes the replacement
// character; the library's default handling would throw instead.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Everything after the first question mark, still encoded, so that UrlForm decodes query and body
// by the same rules: "/a?x=1?2" gives "x=1?2".
std::string QueryOf(const std::string& target) {
    const std::size_t question = target.find('?');
    return question == std::string::npos ? std::string() : target.substr(question + 1);
}
}  // namespace

// Member order matters. The log and the server are built from options, so options stands before
// them. The stop mutex and signal stand after the server and are destroyed before it, so the
// workers must have ended by then; KitServer's destructor sees to that.
struct KitServer::Impl {
    Impl(KitServerOptions options, EndpointRegistry endpoints)
        : options(std::move(options)),
          endpoints(std::move(endpoints)),
          log(this->options.logStream, this->options.limits),
          server(this->options.limits) {
        // A working copy: options.region keeps the starting value, which a control reset goes back
        // to.
        region = this->options.region;
    }

    void Install();
    // Reads a request body within the size limit (chunked or not); false with the refusal set in `response`.
    bool ReadBody(const httplib::Request& request, const httplib::ContentReader& reader, std::string& body,
                  httplib::Response& response);
    void Handle(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void HandleControl(const httplib::Request& request, const std::string& body, httplib::Response& response);
    std::string FaultsJson() const;
    std::string EndpointsJson() const;
    std::string FilesJson() const;
    EndpointReply Route(const httplib::Request& request, const FormFields& fields);
    EndpointReply ServeFile(const httplib::Request& request);
    void Send(const FaultSpec& fault, EndpointReply reply, httplib::Response& response);
    // False when the server began stopping during the wait.
    bool SleepUnlessStopping(std::chrono::milliseconds duration);

    KitServerOptions options;
    EndpointRegistry endpoints;
    FaultTable faults;
    RequestLog log;
    // Atomic because one worker may change it for a control request while another answers the
    // region check.
    std::atomic<Region> region;
    GuardedHttpServer server;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    // Guarded by stopMutex. It goes from false to true once and is not set back, so a stopped
    // server cannot be run again.
    bool stopping = false;
};

// Every pattern is ".*", which leaves the choice by path to Route and HandleControl. The library
// sends HEAD requests to the GET handler too. The handlers capture this, which holds because the
// server that stores them is itself a member of Impl.
void KitServer::Impl::Install() {
    // Declared lengths are checked by the library; chunked bodies are counted as they are read, below.
    server.set_payload_max_length(options.limits.maxBodyBytes);
    // Last resort for exceptions outside an endpoint handler; Route catches those of the endpoints
    // itself.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("Internal error in the stand-in server", "text/plain");
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, {}, response);
    };
    // Bodies are read through a content reader: the library's own reading refuses URL-encoded bodies
    // above 8 KB, which a form with many fields can reach, and it has no limit for chunked bodies.
    const auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        std::string body;
        // A body that was refused or cut off goes out with ReadBody's reply and is neither routed,
        // faulted nor logged.
        if (ReadBody(request, reader, body, response)) Handle(request, body, response);
    };
    server.Get(".*", handler);
    server.Post(".*", withBody);
    server.Put(".*", withBody);
    server.Patch(".*", withBody);
    server.Delete(".*", handler);
    server.Options(".*", handler);
}

bool KitServer::Impl::ReadBody(const httplib::Request& request, const httplib::ContentReader& reader, std::string& body,
                               httplib::Response& response) {
    const std::size_t limit = options.limits.maxBodyBytes;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, std::size_t length) {
        // The body never grows past the limit, so this subtraction cannot wrap, whereas adding the
        // two sizes might. With a limit of 10 and 8 bytes held, a piece of 2 fits and a piece of 3
        // stops the reading.
        tooLarge = length > limit - body.size();
        if (!tooLarge) body.append(data, length);
        return !tooLarge;
    });
    if (complete) return true;
    // The rest of the body is never read, so the connection cannot carry another request.
    GuardedHttpServer::CloseAfterReply();
    // The library can refuse a declared length before the callback above has run, which leaves
    // tooLarge false; the header then tells this case from a broken body. With a limit of 1000, a
    // declared 5000 gives 413, and 800 declared but only 300 received gives 400.
    const bool declaredTooLarge = request.get_header_value<uint64_t>("Content-Length") > limit;
    response.status = tooLarge || declaredTooLarge ? 413 : 400;
    response.set_header("Connection", "close");
    response.set_content(response.status == 413 ? "Request body over " + std::to_string(limit) + " bytes\n"
                                                : std::string("Incomplete request body\n"),
                         "text/plain");
    return false;
}

// The wait releases the mutex, so many workers can sleep here together. The flag is tested before
// the wait and at each wake-up: an earlier stop returns at once, and a spurious wake-up does not
// shorten the sleep.
bool KitServer::Impl::SleepUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(stopMutex);
    return !stopSignal.wait_for(lock, duration, [this] { return stopping; });
}

void KitServer::Impl::Handle(const httplib::Request& request, const std::string& body, httplib::Response& response) {
    // Comes before the fault lookup, so a fault on "*" cannot block the control request that would
    // remove it.
    if (request.path.starts_with(kControlPrefix)) {
        HandleControl(request, body, response);
        return;
    }
    LoggedRequest entry;
    entry.method = request.method;
    entry.path = request.path;
    entry.query = UrlForm::Parse(QueryOf(request.target));
    // PUT and PATCH bodies are read within the limit but not parsed, since Route answers those
    // methods with 405.
    if (request.method == "POST") entry.fields = UrlForm::Parse(body);

    // Runs even when a fault is about to replace the reply, so a registered handler still does its
    // work.
    EndpointReply reply = Route(request, entry.fields);
    // One copy serves the whole request, so a control change made during the delay does not mix
    // two faults in one reply.
    const FaultSpec fault = faults.Find(request.path);
    if (fault.errorText) {
        reply = EndpointReply::Text(kErrorText);
    } else if (fault.status) {
        reply = EndpointReply::Text("Injected status " + std::to_string(*fault.status));
    }
    // Also applies on top of an error text: errorText with status 503 sends that text under 503.
    if (fault.status) reply.status = *fault.status;
    if (fault.nonJson) {
        reply.body = kNonJsonBody;
        reply.contentType = "text/html; charset=utf-8";
    }
    // Last of the body changes, so it halves whatever was chosen above: 101 bytes become 50. The
    // length header is set later from the shortened body, so the reply is complete as HTTP but its
    // content is cut.
    if (fault.truncate) reply.body.resize(reply.body.size() / 2);

    entry.status = reply.status;
    entry.fault = fault.ToString();
    log.Add(std::move(entry));  // before the delay, so a client that gave up still finds its request logged

    // The 503 is sent only when the server stops during the wait; the log entry keeps the status
    // chosen before.
    if (fault.latencyMs > 0 && !SleepUnlessStopping(std::chrono::milliseconds(fault.latencyMs))) {
        response.status = 503;
        response.set_content("Stopping", "text/plain");
        return;
    }
    Send(fault, std::move(reply), response);
}

EndpointReply KitServer::Impl::Route(const httplib::Request& request, const FormFields& fields) {
    if (request.method == "GET" || request.method == "HEAD") {
        // Tested before the files, so a data file at this same path is not served.
        if (request.path == RegionReply::kPath) return EndpointReply::Json(RegionReply::Body(region.load()));
        return ServeFile(request);
    }
    if (request.method == "POST") {
        const EndpointRegistry::Endpoint* endpoint = endpoints.Find(request.path);
        if (!endpoint) return EndpointReply::Text("No endpoint for POST " + request.path, 404);
        try {
            // Caught here rather than in the server's exception handler, so the failure becomes an
            // ordinary reply that is still faulted and logged.
            return endpoint->handler(EndpointRequest{request.path, fields, options.dataDir});
        } catch (const std::exception& error) {
            return EndpointReply::Text(std::string("Endpoint error: ") + error.what(), 500);
        }
    }
    return EndpointReply::Text("Method not allowed", 405);
}

// Reads the whole file into memory, because the faults work on a complete body. A large media file
// therefore costs its full size for each request being answered.
EndpointReply KitServer::Impl::ServeFile(const httplib::Request& request) {
    const SafePath::Resolution resolved = SafePath::ForTarget(options.dataDir, request.target, request.path);
    if (resolved.verdict == SafePath::Verdict::Refused) return EndpointReply::Text("Refused: " + resolved.reason, 403);
    if (resolved.verdict == SafePath::Verdict::Missing) return EndpointReply::Text("Not found: " + request.path, 404);
    std::ifstream in(resolved.file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // Tests the input and not the output stream: copying an empty file sets the fail bit on
    // content, yet it is a valid empty reply with status 200.
    if (!in || in.bad()) return EndpointReply::Text("Cannot read " + request.path, 500);
    return {200, content.str(), ContentTypeFor(resolved.file)};
}

// Takes one of three ways out: drop wins over trickle, and without either the body is sent as a
// whole.
void KitServer::Impl::Send(const FaultSpec& fault, EndpointReply reply, httplib::Response& response) {
    response.status = reply.status;
    if (fault.drop) {
        // The headers promise a body that never comes: the client sees the connection close mid-reply.
        response.set_content_provider(std::max<std::size_t>(reply.body.size(), 1), reply.contentType,
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    // An empty body has nothing to pace and takes the plain way below.
    if (fault.trickleBytesPerSecond > 0 && !reply.body.empty()) {
        // The library calls the provider after this method has returned and needs it copyable, so
        // the body is held by a shared pointer.
        const auto body = std::make_shared<std::string>(std::move(reply.body));
        const int rate = fault.trickleBytesPerSecond;
        // About twenty writes a second, each followed by the pause its size costs at the given rate.
        const std::size_t chunk = std::max(1, rate / 20);
        response.set_content_provider(
            body->size(), reply.contentType,
            [this, body, rate, chunk](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // Each call sends one piece, and the library calls again with the next offset
                // until the promised length is reached. The last piece may be shorter.
                const std::size_t count = std::min(chunk, length);
                if (!sink.write(body->data() + offset, count)) return false;
                if (offset + count >= body->size()) return true;
                // At 1000 bytes a second a piece is 50 bytes and the pause 50 ms; at 5, the
                // minimum piece of 1 byte costs 200 ms. The product is widened first so that it
                // cannot overflow an int. A stop during the pause returns false, which breaks the
                // reply off.
                return SleepUnlessStopping(std::chrono::milliseconds(static_cast<long long>(count) * 1000 / rate));
            });
        return;
    }
    response.set_content(std::move(reply.body), reply.contentType.c_str());
}

void KitServer::Impl::HandleControl(const httplib::Request& request, const std::string& body,
                                    httplib::Response& response) {
    const EndpointRequest form{request.path, UrlForm::Parse(body), {}};
    auto answer = [&](int status, const std::string& body, const char* type = "text/plain; charset=utf-8") {
        response.status = status;
        response.set_content(body, type);
    };
    // Comes before every path test, so reading the log or the faults needs the same origin as
    // changing them.
    if (!FromOwnOrigin(request)) {
        answer(403, "control requests must come from this server's own page or from a loopback client\n");
    } else if (request.path == kControlPrefix && request.method == "GET") {
        answer(200, std::string(ControlPage::Html()), "text/html; charset=utf-8");
    } else if (request.path == "/__control/faults" && request.method == "GET") {
        answer(200, FaultsJson(), "application/json");
    } else if (request.path == "/__control/region" && request.method == "GET") {
        // Loaded once, so the name and the body in the answer belong to the same region even if
        // another worker changes it meanwhile.
        const Region current = region.load();
        answer(200, Dump({{"region", RegionReply::Name(current)}, {"body", RegionReply::Body(current)}}),
               "application/json");
    } else if (request.path == "/__control/endpoints" && request.method == "GET") {
        answer(200, EndpointsJson(), "application/json");
    } else if (request.path == "/__control/files" && request.method == "GET") {
        answer(200, FilesJson(), "application/json");
    } else if (request.path == "/__control/requests" && request.method == "GET") {
        answer(200, log.JsonLines(), "application/x-ndjson");
    } else if (request.path == "/__control/clear" && request.method == "POST") {
        log.Clear();
        answer(200, "ok\n");
    } else if (request.path == "/__control/reset" && request.method == "POST") {
        // Also drops faults that were set through faults() before the server ran; only the region
        // has a starting value to return to.
        faults.Clear();
        log.Clear();
        region = options.region;
        answer(200, "ok\n");
    } else if (request.path == "/__control/fault" && request.method == "POST") {
        const std::string path = form.Field("path");
        std::string error;
        const auto fault = FaultSpec::Parse(form.Field("fault"), &error);
        // The path is judged first, so when both fields are bad the answer names the path. Nothing
        // is stored unless both are good.
        if (!FaultTable::IsValidPath(path)) {
            answer(400, "bad fault path \"" + path + "\"\n");
        } else if (!fault) {
            answer(400, error + "\n");
        } else {
            faults.Set(path, *fault);
            answer(200, "ok\n");
        }
    } else if (request.path == "/__control/region" && request.method == "POST") {
        const auto parsed = RegionReply::Parse(form.Field("region"));
        if (!parsed) {
            answer(400, "region must be eea, other or unknown\n");
        } else {
            region = *parsed;
            answer(200, "ok\n");
        }
    } else {
        // Also reached by a known path with the wrong method, such as GET on "/__control/clear".
        answer(404, "unknown control request " + request.method + " " + request.path + "\n");
    }
}

std::string KitServer::Impl::FaultsJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // All() returns a copy, so the loop holds no lock on the table while it builds the list.
    for (const auto& [path, fault] : faults.All()) list.push_back({{"path", path}, {"fault", fault.ToString()}});
    return Dump({{"faults", list}});
}

std::string KitServer::Impl::EndpointsJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Listed by hand because Route answers the region check without the registry.
    list.push_back({{"method", "GET"}, {"path", RegionReply::kPath}});
    for (const auto& endpoint : endpoints.endpoints()) list.push_back({{"method", "POST"}, {"path", endpoint.path}});
    return Dump({{"endpoints", list}});
}

// The catalogue and the media files under the data folder, as the paths that GET serves them at.
std::string KitServer::Impl::FilesJson() const {
    namespace fs = std::filesystem;
    nlohmann::ordered_json media = nlohmann::ordered_json::array();
    nlohmann::ordered_json catalogue = nullptr;
    bool truncated = false;
    // Passing an error code keeps the file system calls from throwing: a missing media folder
    // simply gives an empty list.
    std::error_code error;
    if (!options.dataDir.empty()) {
        if (fs::is_regular_file(options.dataDir / kCataloguePath, error)) catalogue = "/" + std::string(kCataloguePath);
        std::vector<std::string> paths;
        const fs::path folder = options.dataDir / kMediaFolder;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            // On an error here the loop still advances, and a successful increment clears the code
            // before the condition reads it, so one odd entry does not end the walk.
            if (!it->is_regular_file(error) || it->path().filename().string().starts_with('.')) continue;
            // Tested when a further file turns up, so exactly 500 files are a full list and the
            // 501st sets the flag.
            if (paths.size() == kMaxListedMedia) {
                truncated = true;
                break;
            }
            paths.push_back("/" + it->path().lexically_relative(options.dataDir).generic_string());
        }
        // Directory order is unspecified, and sorting keeps the answer steady. It follows the
        // cut-off, so a truncated list holds the first files found, not the first by name.
        std::sort(paths.begin(), paths.end());
        for (auto& path : paths) media.push_back(std::move(path));
    }
    return Dump({{"catalogue", catalogue}, {"media", media}, {"truncated", truncated}});
}

KitServer::KitServer(KitServerOptions options, EndpointRegistry endpoints)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(endpoints))) {
    impl_->Install();
}

// Stop goes first because Shutdown waits for the workers, and one asleep in a latency or trickle
// fault would otherwise hold it up.
KitServer::~KitServer() {
    Stop();
    impl_->server.Shutdown();
}

int KitServer::Bind(int port) {
    return impl_->server.BindLoopback(port);
}

// The lock is released before listening starts, since Stop and the sleeping workers need it. A
// stop that came earlier counts as success, not as a failure to listen.
bool KitServer::Run() {
    {
        std::lock_guard lock(impl_->stopMutex);
        if (impl_->stopping) return true;
    }
    const bool listened = impl_->server.listen_after_bind();
    impl_->server.Shutdown();
    return listened;
}

void KitServer::Stop() {
    {
        std::lock_guard lock(impl_->stopMutex);
        // Set under the mutex, so a worker cannot test the flag, find it false and then miss the
        // notification.
        impl_->stopping = true;
    }
    impl_->stopSignal.notify_all();
    impl_->server.stop();
}

FaultTable& KitServer::faults() {
    return impl_->faults;
}
RequestLog& KitServer::requests() {
    return impl_->log;
}
// Leaves options.region alone, so a control reset undoes this setting.
void KitServer::SetRegion(Region region) {
    impl_->region = region;
}
Region KitServer::region() const {
    return impl_->region.load();
}

}  // namespace kitserver
