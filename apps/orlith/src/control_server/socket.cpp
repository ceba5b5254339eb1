#include "control_server/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace orlith::control_server {
namespace {

ListenFailure system_failure(int error) { return {error, std::strerror(error)}; }

}  // namespace

Socket::~Socket() {
    if (fd_ >= 0) ::close(fd_);
}

Socket Socket::duplicate() const noexcept { return Socket(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1); }

orlith_core::Result<Socket, ListenFailure> listen_loopback(std::uint16_t port) {
    Socket listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener) return system_failure(errno);
    // A restarted application may take its port back while old connections linger
    // in TIME_WAIT; a live listener on the port still refuses the bind.
    const int on = 1;
    (void)::setsockopt(listener.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.fd(), SOMAXCONN) != 0)
        return system_failure(errno);
    return listener;
}

bool send_all(const Socket& socket, std::string_view bytes, std::chrono::milliseconds stall,
              std::size_t min_rate) noexcept {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto progress = start;
    std::size_t taken = 0;
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            taken += static_cast<std::size_t>(sent);
            progress = Clock::now();
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        // Each `min_rate` bytes the peer has taken earn it one second more.
        const auto earned = std::chrono::milliseconds(min_rate == 0 ? 0 : taken * 1000 / min_rate);
        const auto deadline = std::min(progress + stall, start + stall + earned);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd writable{.fd = socket.fd(), .events = POLLOUT, .revents = 0};
        if (left <= 0 || ::poll(&writable, 1, int(std::min<long long>(left, INT_MAX))) == 0) {
            (void)::shutdown(socket.fd(), SHUT_RDWR);
            return false;
        }
    }
    return true;
}

bool send_now(const Socket& socket, std::string_view bytes) noexcept {
    const ssize_t sent = ::send(socket.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)::shutdown(socket.fd(), SHUT_WR);
    return sent >= 0 && std::size_t(sent) == bytes.size();
}

}  // namespace orlith::control_server
