/*
 * Binds a TCP socket to loopback just long enough to learn a free port number.
 */
#include "tests/e2e/DeadAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace e2e {

std::string DeadAddress() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and bind picks the port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // bind leaves a.sin_port at 0; this call fills in the chosen port.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    close(s);
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace e2e
