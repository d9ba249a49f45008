#include "tools/kit-server/Connection.h"

#include <sys/socket.h>
#include <unistd.h>

namespace kitserver {

Connection::Connection(int fd, std::atomic<std::size_t>& openCount) : fd(fd), openCount_(openCount) {
    ++openCount_;
}

Connection::~Connection() {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    --openCount_;
}

bool Connection::HasCompleteHeaders() const {
    return buffer.find("\r\n\r\n") != std::string::npos;
}

void Connection::BeginIdle() {
    idleSince = Clock::now();
    // Bytes of a pipelined next request may already be here; its time runs from now.
    requestStart = buffer.empty() ? Clock::time_point{} : idleSince;
}

}  // namespace kitserver
