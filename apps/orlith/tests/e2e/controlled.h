#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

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

// The token file of the channel on `port` of a process started by `Launched`.
inline std::filesystem::path token_file(const Launched& process, std::uint16_t port) {
    return process.runtime() / "plenara-zarara" / ("control-" + std::to_string(port) + ".token");
}

// An authenticated connection: its "auth" request answered ok; none otherwise.
inline std::optional<LineClient> authenticated_client(std::uint16_t port, const std::string& token) {
    auto client = LineClient::connect(port);
    if (!client) return std::nullopt;
    client->send(nlohmann::json{{"method", "auth"}, {"params", {{"token", token}}}}.dump() + "\n");
    const auto reply = client->read_line();
    if (!reply || !reply->starts_with(R"({"id":null,"ok":true,)")) return std::nullopt;
    return client;
}

// orlith started with "--control PORT" on a free port, once it listens, with
// the token it wrote to its token file (or the one given as ORLITH_CONTROL_TOKEN
// in `env`). Another program may take the port between the choice and the
// bind: then one more port is tried.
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
        if (const auto given = env.find("ORLITH_CONTROL_TOKEN"); given != env.end()) {
            token_ = given->second;
        } else if (listening_) {
            std::ifstream file(token_file(*process_, port_));
            std::getline(file, token_);
        }
    }

    bool listening() const { return listening_; }
    std::uint16_t port() const { return port_; }
    Launched& process() { return *process_; }
    const std::string& token() const { return token_; }
    // A connection that has authenticated with the token.
    std::optional<LineClient> client() const { return authenticated_client(port_, token_); }

private:
    std::unique_ptr<Launched> process_;
    std::uint16_t port_ = 0;
    bool listening_ = false;
    std::string token_;
};

}  // namespace orlith_e2e
