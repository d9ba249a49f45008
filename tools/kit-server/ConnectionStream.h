#pragma once
// The HTTP library's view of one request on a Connection: reads come from the bytes already gathered,
// then from the socket until the request's deadline; writes wait at most the write timeout. It never
// reads past what the parser asks for, so a pipelined next request stays in the connection's buffer.
#include <httplib.h>

#include <chrono>

#include "tools/kit-server/Connection.h"

namespace kitserver {

class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(Connection& connection, Connection::Clock::time_point readDeadline,
                     std::chrono::milliseconds writeTimeout);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // A read ran out of time or failed: what is left of the request cannot be trusted.
    bool failed() const { return failed_; }

private:
    bool WaitFor(short events, int timeoutMs) const;
    int ReadTimeLeftMs() const;

    Connection& connection_;
    Connection::Clock::time_point readDeadline_;
    std::chrono::milliseconds writeTimeout_;
    bool failed_ = false;
};

}  // namespace kitserver
