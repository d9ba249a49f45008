#pragma once
// A loopback address nothing listens on, for runs that must meet a refused connection.
#include <string>

namespace e2e {

// "http://127.0.0.1:PORT" for a port the system handed out and that was closed again.
std::string DeadAddress();

}  // namespace e2e
