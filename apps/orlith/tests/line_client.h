#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

// A raw client of the control channel: bytes out, reply bytes in. Reads give
// up after ten seconds unless told otherwise, so a server that never answers
// fails the test instead of hanging it.
class LineClient {
public:
    // `receive_buffer`, when not 0, fixes the socket's buffer in bytes, so that
    // what the server can write ahead of the reader is bounded.
    static std::optional<LineClient> connect(std::uint16_t port, const char* address = "127.0.0.1",
                                             int receive_buffer = 0) {
        LineClient client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (client.fd_ < 0) return std::nullopt;
        client.wait_up_to(10);
        if (receive_buffer != 0)
            (void)::setsockopt(client.fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        if (::inet_pton(AF_INET, address, &to.sin_addr) != 1 ||
            ::connect(client.fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
            return std::nullopt;
        return client;
    }

    LineClient(LineClient&& other) noexcept : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}
    LineClient& operator=(LineClient&&) = delete;
    ~LineClient() {
        if (fd_ >= 0) ::close(fd_);
    }

    // How long a read waits for the server; a reply that takes long work to make needs more.
    void wait_up_to(long seconds) {
        const timeval timeout{seconds, 0};
        (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(std::size_t(sent));
        }
        return true;
    }

    // Whether reply bytes (or the end of the connection) wait to be read, within `timeout_ms`.
    bool readable(int timeout_ms) const {
        if (!pending_.empty()) return true;
        pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
        return ::poll(&ready, 1, timeout_ms) > 0;
    }

    // Tells the server that no more requests come.
    void finish_sending() { ::shutdown(fd_, SHUT_WR); }

    // The next reply line with its line feed; none when the server closed or went quiet.
    std::optional<std::string> read_line() {
        for (;;) {
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end + 1);
                pending_.erase(0, end + 1);
                return line;
            }
            if (!receive()) return std::nullopt;
        }
    }

    // The next reply line, taking at most `bytes_per_second`; what came of it when the server closed first.
    std::string read_line_at(std::size_t bytes_per_second) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t taken = pending_.size();
        for (;;) {
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end + 1);
                pending_.erase(0, end + 1);
                return line;
            }
            std::this_thread::sleep_until(start + std::chrono::microseconds(taken * 1'000'000 / bytes_per_second));
            if (!receive(16384)) return std::exchange(pending_, std::string());
            taken = pending_.size();
        }
    }

    // Everything until the server closes the connection.
    std::string read_all() {
        while (receive()) {
        }
        return std::exchange(pending_, std::string());
    }

private:
    explicit LineClient(int fd) : fd_(fd) {}

    bool receive(std::size_t at_most = 65536) {
        char buffer[65536];
        const ssize_t got = ::recv(fd_, buffer, std::min(at_most, sizeof buffer), 0);
        if (got <= 0) return false;
        pending_.append(buffer, std::size_t(got));
        return true;
    }

    int fd_;
    std::string pending_;
};

// A port nobody listens on right now.
inline std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}
