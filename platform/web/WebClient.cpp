#include "platform/web/WebClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/LandingLog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/web/CurlLibrary.h"
#include "platform/web/CurlTransfer.h"
#include "platform/web/WebRequest.h"

namespace web {

namespace {
struct ClientState {
    bool startedUp = false;  // since the last Shutdown()
    bool curlReady = false;
    CURLM* multi = nullptr;
    std::unordered_set<WebRequest*> active;
    // Of the active ones, those without an address: in the order sent, never given to curl.
    std::vector<WebRequest*> unaddressed;
    // Replaying: finished transfers whose recorded frame has not come yet.
    std::map<WebRequest*, CurlTransfer::Outcome> held;
    TransferSettings settings;
    long longestTotalTimeoutMs = 0;  // of the transfers started since the client started up
};

// Connections open to one host at a time; further transfers wait for one of them. A burst of downloads (the
// house-ad media) then reuses a few connections instead of opening one each, which a small server would
// queue behind the idle keep-alive connections of its workers.
constexpr long kMaxHostConnections = 6;

// How long past its total limit a transfer may still be in flight before a join gives up on it.
constexpr double kJoinGraceSeconds = 5.0;

// Never destroyed: requests held in static storage may be released after other statics are gone.
ClientState& State() {
    static ClientState* state = new ClientState;
    return *state;
}

// A setting's seconds, or nothing (with a log line) when it is set to something else than a number.
std::optional<double> SecondsSetting(const char* key, bool& malformed) {
    const std::optional<std::string> text = engine::Settings::Get(key);
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text->c_str(), &end);
    // Text without a number leaves `end` at the start, and "2s" leaves it at the 's'; both are
    // refused, so no half-read value is used.
    if (end == text->c_str() || *end != '\0') {
        engine::Log::Error(std::string("Web: setting ") + key + " is not a number of seconds: " + *text);
        malformed = true;
        return std::nullopt;
    }
    return seconds;
}

// The limits of the settings, if any, for a client starting up. A bad value keeps the limits in force.
void ApplyTimeoutSettings() {
    bool malformed = false;
    const std::optional<double> connect = SecondsSetting(WebClient::kConnectTimeoutSetting, malformed);
    const std::optional<double> total = SecondsSetting(WebClient::kTotalTimeoutSetting, malformed);
    if (malformed || (!connect && !total)) return;
    // With the defaults of 10 and 30, a total of 2 given alone yields connect min(10, 2) = 2, a
    // valid pair. A connect of 40 given alone stays 40, above the total of 30, so SetTimeouts
    // refuses it.
    const double totalSeconds = total.value_or(WebClient::totalTimeoutSeconds());
    const double connectSeconds = connect.value_or(std::min(WebClient::connectTimeoutSeconds(), totalSeconds));
    WebClient::SetTimeouts(connectSeconds, totalSeconds);
}

// At the first request, and at the first after a Shutdown().
void StartUp() {
    auto& state = State();
    if (state.startedUp) return;
    state.startedUp = true;
    ApplyTimeoutSettings();
}

bool EnsureMulti(std::string& error) {
    auto& state = State();
    if (!CurlLibrary::Get(&error)) return false;
    if (!state.curlReady) {
        if (const CURLcode code = Curl().global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            error = std::string("Cannot initialise libcurl: ") + Curl().easy_strerror(code);
            return false;
        }
        state.curlReady = true;
    }
    if (!state.multi) {
        state.multi = Curl().multi_init();
        if (state.multi) Curl().multi_setopt(state.multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    }
    if (!state.multi) {
        error = "Cannot create the transfer multi handle";
        return false;
    }
    return true;
}

// The floor of 1 matters because libcurl reads a zero timeout as its own default or as no limit:
// 0.0004 s rounds to 0 and becomes 1 ms.
long ToMilliseconds(double seconds) {
    return std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

void WebClient::Start(WebRequest& request) {
    auto& state = State();
    StartUp();
    std::string error;
    const bool addressed = !request.url().empty();
    if (addressed && !EnsureMulti(error)) {
        engine::Log::Error("Web: " + error);
        request.Finish(WebRequest::Result::ConnectionError, 0, std::move(error));
        return;
    }
    WebRequest::Result failure = WebRequest::Result::ConnectionError;
    auto transfer = CurlTransfer::Create(request, state.settings, failure, error);
    if (!transfer) {
        request.Finish(failure, 0, std::move(error));
        return;
    }
    if (!addressed) {
        state.unaddressed.push_back(&request);
    } else if (const CURLMcode code = Curl().multi_add_handle(state.multi, transfer->easy()); code != CURLM_OK) {
        request.Finish(WebRequest::Result::ConnectionError, 0, Curl().multi_strerror(code));
        return;
    }
    request.transfer_ = std::move(transfer);
    if (engine::LandingLog* log = engine::LandingLog::Current())
        request.landingId_ = log->Begin(engine::LandingLog::Kind::Web);
    state.active.insert(&request);
    state.longestTotalTimeoutMs = std::max(state.longestTotalTimeoutMs, state.settings.totalTimeoutMs);
    engine::Log::Debug("Web: " + request.method() + " " + request.url());
}

struct FinishedTransfer {
    WebRequest* request;
    CurlTransfer::Outcome outcome;
};

namespace {
int64_t CurrentFrame() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState.frameCount : 0;
}
}  // namespace

void WebClient::TakeFinished(std::vector<FinishedTransfer>& finished) {
    auto& state = State();
    // Curl would end them at its first look, before any transfer of the same look could be done.
    for (WebRequest* request : std::exchange(state.unaddressed, {})) {
        finished.push_back({request, request->transfer_->Complete(CURLE_URL_MALFORMAT)});
        request->transfer_.reset();
        state.active.erase(request);
    }
    if (!state.multi) return;
    int running = 0;
    if (const CURLMcode code = Curl().multi_perform(state.multi, &running); code != CURLM_OK)
        engine::Log::Error(std::string("Web: transfer loop failed: ") + Curl().multi_strerror(code));
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(state.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message does not survive removing its handle; copy what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        char* owner = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        auto* request = reinterpret_cast<WebRequest*>(owner);
        Curl().multi_remove_handle(state.multi, easy);
        if (!request || !state.active.contains(request)) continue;  // cannot happen; never leave a handle behind
        finished.push_back({request, request->transfer_->Complete(code)});
        request->transfer_.reset();
        state.active.erase(request);
    }
}

void WebClient::Land(FinishedTransfer& f) {
    WebRequest& request = *f.request;
    CurlTransfer::Outcome& outcome = f.outcome;
    engine::Log::Debug("Web: " + request.method() + " " + request.url() + " -> " +
                       WebRequest::ResultName(outcome.result) + " " + std::to_string(outcome.responseCode));
    if (engine::LandingLog* log = engine::LandingLog::Current(); log && log->recording())
        log->Landed(engine::LandingLog::Kind::Web, request.landingId_, CurrentFrame());
    request.Finish(outcome.result, outcome.responseCode, std::move(outcome.error));
}

void WebClient::Poll() {
    auto& state = State();
    if (state.active.empty()) return;
    std::vector<FinishedTransfer> finished;
    TakeFinished(finished);
    for (FinishedTransfer& f : finished) Land(f);
}

void WebClient::PumpScheduled(const engine::LandingLog& log) {
    auto& state = State();
    const int64_t frame = CurrentFrame();
    const auto due = [&](const WebRequest* r) {
        const std::optional<int64_t> at = log.Due(engine::LandingLog::Kind::Web, r->landingId_);
        return at && *at <= frame;
    };
    const double bound = static_cast<double>(state.longestTotalTimeoutMs) / 1000.0 + kJoinGraceSeconds;
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bound));
    for (;;) {
        if (!state.active.empty()) {
            std::vector<FinishedTransfer> finished;
            TakeFinished(finished);
            for (FinishedTransfer& f : finished) {
                f.request->held_ = true;
                state.held.emplace(f.request, std::move(f.outcome));
            }
        }
        // In the order they were sent, as Poll would have met them in the recorded frame.
        std::vector<FinishedTransfer> landing;
        for (auto it = state.held.begin(); it != state.held.end();) {
            if (!due(it->first)) {
                ++it;
                continue;
            }
            it->first->held_ = false;
            landing.push_back({it->first, std::move(it->second)});
            it = state.held.erase(it);
        }
        std::sort(landing.begin(), landing.end(), [](const FinishedTransfer& a, const FinishedTransfer& b) {
            return a.request->landingId_ < b.request->landingId_;
        });
        for (FinishedTransfer& f : landing) Land(f);
        const bool waiting = std::any_of(state.active.begin(), state.active.end(), due);
        if (!waiting) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::vector<WebRequest*> stuck(state.active.begin(), state.active.end());
            for (WebRequest* request : stuck)
                if (due(request)) AbortStuck(*request);
            return;
        }
        if (state.multi) Curl().multi_poll(state.multi, nullptr, 0, 100, nullptr);
    }
}

bool WebClient::WaitAll(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    auto& state = State();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    for (;;) {
        Poll();
        if (state.active.empty()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (state.multi)
            Curl().multi_poll(state.multi, nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 100)), nullptr);
    }
}

void WebClient::Join() {
    auto& state = State();
    if (state.active.empty()) return;
    const double bound = static_cast<double>(state.longestTotalTimeoutMs) / 1000.0 + kJoinGraceSeconds;
    if (WaitAll(bound)) return;
    const std::vector<WebRequest*> stuck(state.active.begin(), state.active.end());
    for (WebRequest* request : stuck) AbortStuck(*request);
}

void WebClient::AbortStuck(WebRequest& request) {
    engine::Log::Error("Web: " + request.method() + " " + request.url() + " outlived its time limit; aborted");
    Release(request);
    request.Finish(WebRequest::Result::ConnectionError, 0, "Transfer outlived its time limit");
}

void WebClient::Abort(WebRequest& request) {
    if (!request.transfer_ && !request.held_) return;
    Release(request);
    request.Finish(WebRequest::Result::ConnectionError, 0, "Request aborted");
}

void WebClient::Release(WebRequest& request) {
    auto& state = State();
    if (request.held_) {
        state.held.erase(&request);
        request.held_ = false;
    }
    if (!request.transfer_) return;
    if (!request.transfer_->easy())
        std::erase(state.unaddressed, &request);
    else if (state.multi)
        Curl().multi_remove_handle(state.multi, request.transfer_->easy());
    request.transfer_.reset();
    state.active.erase(&request);
}

void WebClient::Shutdown() {
    auto& state = State();
    std::vector<WebRequest*> inFlight(state.active.begin(), state.active.end());
    for (const auto& [request, outcome] : state.held) inFlight.push_back(request);
    for (WebRequest* request : inFlight) Abort(*request);
    if (state.multi) {
        Curl().multi_cleanup(state.multi);
        state.multi = nullptr;
    }
    state.startedUp = false;
    state.longestTotalTimeoutMs = 0;
}

bool WebClient::SetTimeouts(double connectSeconds, double totalSeconds) {
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused as well. Equal limits are
    // accepted.
    if (!(connectSeconds > 0.0) || !(totalSeconds > 0.0) || connectSeconds > totalSeconds) {
        engine::Log::Error("Web: refused timeouts connect " + std::to_string(connectSeconds) + " s, total " +
                           std::to_string(totalSeconds) + " s; keeping the previous ones");
        return false;
    }
    auto& settings = State().settings;
    settings.connectTimeoutMs = ToMilliseconds(connectSeconds);
    settings.totalTimeoutMs = ToMilliseconds(totalSeconds);
    return true;
}

double WebClient::connectTimeoutSeconds() {
    // Reports the stored whole milliseconds, so a limit set as 1.2346 s reads back as 1.235.
    return static_cast<double>(State().settings.connectTimeoutMs) / 1000.0;
}
double WebClient::totalTimeoutSeconds() {
    return static_cast<double>(State().settings.totalTimeoutMs) / 1000.0;
}

void WebClient::SetMaxBodyBytes(std::size_t bytes) {
    // Zero is raised to 1, so the limit is never zero.
    State().settings.maxBodyBytes = std::max<std::size_t>(bytes, 1);
}

int WebClient::ActiveCount() {
    return static_cast<int>(State().active.size());
}
int WebClient::LiveHandleCount() {
    return CurlTransfer::LiveCount();
}

}  // namespace web
