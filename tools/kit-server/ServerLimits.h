#pragma once
// What one client may cost the stand-in server. The defaults suit a developer's machine and the test
// suite; tests that show a limit at work lower it so that a small fixture reaches it.
#include <chrono>
#include <cstddef>

namespace kitserver {

struct ServerLimits {
    // A request body above this is refused with 413 and its connection closed, whether it came with a
    // Content-Length or chunked.
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
    // The request log keeps the latest entries only, each name or value cut to `logValueBytes` and at most
    // `logFields` fields per entry.
    // At most about 35 MB however the requests are made.
    std::size_t logEntries = 1000;
    std::size_t logValueBytes = 512;
    std::size_t logFields = 64;
    // Threads that answer requests. An idle connection or one still sending its headers holds none.
    std::size_t workers = 32;
    // Open connections at most; one more is closed as soon as it is accepted.
    std::size_t maxConnections = 512;
    // Requests answered on one connection before it is closed.
    std::size_t maxRequestsPerConnection = 100;
    // A connection with no request under way is closed after this.
    std::chrono::milliseconds idleTimeout{5000};
    // A request's headers and body must all arrive within this of its first byte.
    std::chrono::milliseconds requestTimeout{10000};
    // A write that cannot proceed for this long ends the connection (a client that stopped reading).
    std::chrono::milliseconds writeTimeout{5000};
};

}  // namespace kitserver
