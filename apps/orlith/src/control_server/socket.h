#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/result.h"

namespace orlith::control_server {

// An owned socket descriptor, closed when dropped.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) noexcept : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Socket();

    int fd() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    int release() noexcept { return std::exchange(fd_, -1); }

    // A second descriptor of the same connection; none when the system refuses.
    Socket duplicate() const noexcept;

private:
    int fd_ = -1;
};

// Why a listener could not be made.
struct ListenFailure {
    int error;            // the system's error number
    std::string message;  // its text
};

// A listener on 127.0.0.1 only, never on other interfaces.
orlith_core::Result<Socket, ListenFailure> listen_loopback(std::uint16_t port);

// Writes the whole text, never raising SIGPIPE; false when the peer is gone
// or the write failed. The write goes on while the peer takes bytes: it is cut
// off, both ways so that reading from it ends too, once `stall` passes with
// nothing taken, or once it has taken less than `min_rate` bytes a second
// beyond the first `stall`.
bool send_all(const Socket& socket, std::string_view bytes, std::chrono::milliseconds stall,
              std::size_t min_rate) noexcept;

// Writes what the socket takes at once of a last short line, never waiting, and
// ends the sending side; true when all of it went.
bool send_now(const Socket& socket, std::string_view bytes) noexcept;

}  // namespace orlith::control_server
