#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "../line_client.h"

namespace orlith_e2e {

// One request and its reply on a connection; null when the reply does not come.
class Agent {
public:
    explicit Agent(LineClient client) : client_(std::move(client)) {}

    nlohmann::json ask(const std::string& method, const nlohmann::json& params = nlohmann::json::object()) {
        client_.send(nlohmann::json{{"id", ++id_}, {"method", method}, {"params", params}}.dump() + "\n");
        const auto line = client_.read_line();
        return line ? nlohmann::json::parse(*line) : nlohmann::json(nullptr);
    }

    // The inspection once `done` holds of it, waiting for the frames that feed queued input.
    template <typename Done>
    nlohmann::json inspect_until(Done done) {
        nlohmann::json seen;
        for (int i = 0; i < 250; ++i) {
            seen = ask("ui.inspect")["result"];
            if (done(seen)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return seen;
    }

private:
    LineClient client_;
    int id_ = 0;
};

}  // namespace orlith_e2e
