#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace orlith_e2e {

// atspi_probe.py on a private session bus of its own (`dbus-run-session`): a
// screen reader's requests as JSON lines. It runs in a process group of its own:
// the bus launchers it starts outlive the probe unless the group is ended.
class AtspiProbe {
public:
    AtspiProbe() {
        // The accessibility bus's socket lives under the runtime directory: one of its own per probe.
        char runtime[] = "/tmp/orlith-atspi-XXXXXX";
        if (mkdtemp(runtime) == nullptr) return;
        runtime_ = runtime;
        int to_child[2], from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0) return;
        if (pipe2(from_child, O_CLOEXEC) != 0) {
            close(to_child[0]);
            close(to_child[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(to_child[0], STDIN_FILENO);
            dup2(from_child[1], STDOUT_FILENO);
            setenv("XDG_RUNTIME_DIR", runtime, 1);
            const char* argv[] = {"dbus-run-session", "--", "/usr/bin/python3", ORLITH_ATSPI_PROBE, nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        if (pid_ > 0) setpgid(pid_, pid_);  // either side may run first
        close(to_child[0]);
        close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
        if (pid_ < 0) return;
        const auto first = read_reply(std::chrono::seconds(30));
        if (!first) {
            skip_ = "the accessibility probe did not start";
        } else if (first->contains("skip")) {
            skip_ = (*first)["skip"];
        } else {
            bus_ = first->value("bus", "");
        }
    }

    ~AtspiProbe() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (pid_ > 0) {
            bool ended = false;
            for (int i = 0; i < 100 && !ended; ++i) {
                ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(-pid_, SIGKILL);  // the registry and the accessibility bus, which do not end with the session
            if (!ended) waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
    }
    AtspiProbe(const AtspiProbe&) = delete;
    AtspiProbe& operator=(const AtspiProbe&) = delete;

    // Why the probe cannot run here, or empty.
    const std::string& skip() const { return skip_; }
    // The private session bus's address, for the program under test.
    const std::string& bus() const { return bus_; }

    nlohmann::json ask(const nlohmann::json& request) {
        const std::string line = request.dump() + "\n";
        if (write(in_, line.data(), line.size()) != ssize_t(line.size())) return nullptr;
        return read_reply(std::chrono::seconds(60)).value_or(nullptr);
    }

private:
    std::optional<nlohmann::json> read_reply(std::chrono::seconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
                const std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                // The bus's services share the probe's output and may print lines of their own.
                auto reply = nlohmann::json::parse(line, nullptr, false);
                if (reply.is_object()) return reply;
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, int(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, std::size_t(got));
        }
    }

    std::filesystem::path runtime_;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_, skip_, bus_;
};

}  // namespace orlith_e2e
