#pragma once
// The process-wide driver of all web transfers: one libcurl multi handle, run on the main thread.
//
// There is no background thread. `Poll()` lets curl do whatever socket work is ready without waiting and
// completes the transfers that have finished; the frame loop calls it once per frame, so a routine waiting
// on `WebRequest::isDone()` resumes in a later frame on the main thread. Connections to the same host are
// kept and reused between requests. Settings apply to requests sent after they are changed.
//
// In a lockstep run (EngineConfig::lockstep) the frame does not poll but joins: every transfer sent up to
// the previous frame ends before this frame's pump returns, by its reply or by its own limits, so a request
// sent in frame N is done in frame N+1 on any machine and a stalled one fails on that same frame. A replay
// of a window run lands each transfer on the frame it landed on when recorded instead (PumpScheduled).
#include <cstddef>
#include <vector>

namespace engine {
class LandingLog;
}

namespace web {

class WebRequest;
struct FinishedTransfer;

class WebClient {
public:
    // Non-blocking: advances every transfer and completes the finished ones.
    static void Poll();

    // For tests and tools: polls, sleeping in curl's socket wait, until no transfer is in flight or
    // `timeoutSeconds` of real time have passed. True when everything finished.
    static bool WaitAll(double timeoutSeconds);

    // Blocks until no transfer is in flight. Each ends by itself or by its connect and total limits; one that
    // curl still holds a few seconds past the longest limit is aborted with a log line, so a join never
    // hangs.
    static void Join();

    // Replaying a real-time run (engine::LandingLog): lands every transfer on the frame it landed on in the
    // recording, waiting for one that is late (within the same bound as Join) and holding back one that is
    // early.
    static void PumpScheduled(const engine::LandingLog& log);

    // Aborts every transfer in flight and releases the multi handle and its connections. A later Send()
    // starts afresh. The app calls it once before exit; tests call it between cases.
    static void Shutdown();

    // Connect and whole-transfer limits in seconds (defaults 10 and 30). Values that are not positive,
    // or a connect limit above the total, are refused with a log line and the previous values kept.
    //
    // The settings "web.connectTimeout" and "web.totalTimeout" (seconds, `--set web.totalTimeout=2`) are
    // applied the same way whenever the client starts up: at the first request, and at the first after a
    // Shutdown(). A total limit given alone also caps the connect limit.
    static bool SetTimeouts(double connectSeconds, double totalSeconds);
    static constexpr const char* kConnectTimeoutSetting = "web.connectTimeout";
    static constexpr const char* kTotalTimeoutSetting = "web.totalTimeout";
    static double connectTimeoutSeconds();
    static double totalTimeoutSeconds();

    // Largest body kept in memory or written to a download file (default 64 MiB); larger replies end as
    // `DataProcessingError` instead of exhausting memory or disk.
    static void SetMaxBodyBytes(std::size_t bytes);

    // Transfers currently in flight.
    static int ActiveCount();
    // Easy handles alive anywhere, in flight or not; 0 whenever nothing is in flight.
    static int LiveHandleCount();

private:
    friend class WebRequest;
    static void Start(WebRequest& request);
    static void Abort(WebRequest& request);
    static void Release(WebRequest& request);
    // Lets curl do the socket work that is ready and takes the transfers it has finished out of the multi
    // handle, classified but not yet delivered to their requests.
    static void TakeFinished(std::vector<FinishedTransfer>& finished);
    static void Land(FinishedTransfer& finished);
    static void AbortStuck(WebRequest& request);
};

}  // namespace web
