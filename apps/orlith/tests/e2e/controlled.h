#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "../line_client.h"
#include "launcher.h"

namespace orlith_e2e {

// Waits until the process's standard error holds `text`; false after `timeout`.
inline bool wait_stderr(const Launched& process, const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (process.stderr_text().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// orlith started with "--control PORT" on a free port, once it listens. Another
// program may take the port between the choice and the bind: then one more
// port is tried.
class Controlled {
public:
    // `home_files` (path under HOME, text) are written before the start, as Launched takes them;
    // `env` is added to the environment.
    explicit Controlled(const std::vector<std::string>& args = {},
                        const std::map<std::string, std::string>& home_files = {},
                        const std::map<std::string, std::string>& env = {}) {
        std::map<std::string, const char*> added;
        for (const auto& [name, value] : env) added[name] = value.c_str();
        for (int attempt = 0; attempt < 2 && !listening_; ++attempt) {
            port_ = free_port();
            std::vector<std::string> all{"--control", std::to_string(port_)};
            all.insert(all.end(), args.begin(), args.end());
            process_ = std::make_unique<Launched>(orlith_binary(), all, added, home_files);
            const std::string listening = "control channel listening on 127.0.0.1:" + std::to_string(port_);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < end) {
                const std::string err = process_->stderr_text();
                if (err.find(listening) != std::string::npos) listening_ = true;
                if (listening_ || err.find("control channel on port") != std::string::npos) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    bool listening() const { return listening_; }
    std::uint16_t port() const { return port_; }
    Launched& process() { return *process_; }
    std::optional<LineClient> client() const { return LineClient::connect(port_); }

private:
    std::unique_ptr<Launched> process_;
    std::uint16_t port_ = 0;
    bool listening_ = false;
};

}  // namespace orlith_e2e
