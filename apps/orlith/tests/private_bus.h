#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace orlith_test {

// A session bus of its own: dbus-daemon in a process group of its own, ended
// with the object. `address()` is empty when it did not start.
class PrivateBus {
public:
    PrivateBus() {
        if (!std::filesystem::exists("/usr/bin/dbus-daemon")) return;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(out[1], STDOUT_FILENO);
            // Its notes (it may not raise its file limit here) are not the test's output.
            if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
            const char* argv[] = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address", nullptr};
            execv(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        if (pid_ > 0) setpgid(pid_, pid_);
        close(out[1]);
        if (pid_ > 0) address_ = first_line(out[0]);
        close(out[0]);
    }
    ~PrivateBus() { stop(); }
    // Ends the daemon, and with it every connection to the bus.
    void stop() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

private:
    static std::string first_line(int fd) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fd, &c, 1) != 1) return {};
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace orlith_test
