/*
 * Bounds the wait of each socket read and write by polling first and then making a non-blocking
 * call. Reads empty the connection's buffer before they turn to the socket and share one fixed
 * deadline, so the time left shrinks from read to read, while each write gets the full write
 * timeout anew. A socket read that times out, fails or meets the end of the stream sets a flag
 * that stays set.
 */
#include "tools/kit-server/ConnectionStream.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kitserver {

namespace {
// For an address that is neither IPv4 nor IPv6, `port` stays as it was and `ip` becomes empty,
// since `text` starts zeroed.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}
}  // namespace

ConnectionStream::ConnectionStream(Connection& connection, Connection::Clock::time_point readDeadline,
                                   std::chrono::milliseconds writeTimeout)
    : connection_(connection), readDeadline_(readDeadline), writeTimeout_(writeTimeout) {}

int ConnectionStream::ReadTimeLeftMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readDeadline_ - Connection::Clock::now());
    // A negative timeout would make poll wait forever, so a deadline that passed 5 ms ago gives 0,
    // which checks once without waiting.
    return static_cast<int>(std::max<long long>(0, left.count()));
}

bool ConnectionStream::WaitFor(short events, int timeoutMs) const {
    pollfd entry{connection_.fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // POLLERR and POLLHUP can come back unasked; on their own they count as not ready.
    return ready > 0 && (entry.revents & events) != 0;
}

bool ConnectionStream::is_readable() const {
    return !connection_.buffer.empty() || WaitFor(POLLIN, ReadTimeLeftMs());
}

bool ConnectionStream::is_writable() const {
    return WaitFor(POLLOUT, static_cast<int>(writeTimeout_.count()));
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (!connection_.buffer.empty()) {
        // With 250 bytes buffered and a `size` of 100, this hands out 100 and keeps 150 for the
        // next call.
        const std::size_t count = std::min(size, connection_.buffer.size());
        std::memcpy(ptr, connection_.buffer.data(), count);
        connection_.buffer.erase(0, count);
        return static_cast<ssize_t>(count);
    }
    if (!WaitFor(POLLIN, ReadTimeLeftMs())) {
        failed_ = true;
        return -1;
    }
    ssize_t count = 0;
    do {
        count = ::recv(connection_.fd, ptr, size, MSG_DONTWAIT);
    } while (count < 0 && errno == EINTR);
    // End of stream (0) counts as a failure too, because the caller still wanted bytes.
    if (count <= 0) failed_ = true;
    return count;
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    ssize_t count = 0;
    do {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE
        // signal. The call may take only part of the data, so the caller has to go on from the
        // returned count.
        count = ::send(connection_.fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (count < 0 && errno == EINTR);
    return count;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(connection_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(connection_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

socket_t ConnectionStream::socket() const {
    return connection_.fd;
}

}  // namespace kitserver
