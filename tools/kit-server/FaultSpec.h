#pragma once
// A set of faults that the stand-in server injects into its replies on one path, so that tests and demos
// can show how the game copes with a slow, failing or misbehaving kit server.
//
// Text form, comma-separated items (the `--fault` option and the control endpoint use it):
//   status:N      reply with HTTP status N (100-599) and a short plain-text body
//   latency:MS    wait MS milliseconds (0-600000) before answering
//   error-text    status 200 with the kit's error wording ("Invalid Request! Signature mismatch.")
//   truncate      send only the first half of the body (a well-formed reply, Content-Length included)
//   nonjson       replace the body with an HTML page
//   drop          send the status line and headers, then close the connection without the body
//   trickle:BPS   send the body at BPS bytes per second (1-100000000)
//   none          no fault (clears a path)
// Items combine: "latency:500,status:503". Body faults apply in the order error-text, nonjson, truncate.
#include <optional>
#include <string>
#include <string_view>

namespace kitserver {

class FaultSpec {
public:
    // Nothing on failure, with `error` saying which item is wrong.
    static std::optional<FaultSpec> Parse(std::string_view text, std::string* error = nullptr);

    std::string ToString() const;  // canonical text; "" for no fault
    bool empty() const { return ToString().empty(); }

    std::optional<int> status;
    int latencyMs = 0;
    bool errorText = false;
    bool truncate = false;
    bool nonJson = false;
    bool drop = false;
    int trickleBytesPerSecond = 0;
};

}  // namespace kitserver
