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

    // A request's result once `done` holds of it, waiting for the frames that feed queued input.
    template <typename Done>
    nlohmann::json ask_until(const std::string& method, const nlohmann::json& params, Done done) {
        nlohmann::json result;
        for (int i = 0; i < 250; ++i) {
            result = ask(method, params)["result"];
            if (done(result)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return result;
    }

    template <typename Done>
    nlohmann::json inspect_until(Done done) {
        return ask_until("ui.inspect", nlohmann::json::object(), done);
    }

    // The cell's value once it is `awaited`, else the last one seen.
    nlohmann::json value_until(const std::string& cell, const nlohmann::json& awaited) {
        return ask_until("cell.get", {{"cell", cell}},
                         [&](const nlohmann::json& got) { return got["value"] == awaited; })["value"];
    }

    // Waits until the active cell is `cell` (a click has been fed), and returns it.
    nlohmann::json active_cell_until(const std::string& cell) {
        return ask_until("command", {{"command", "document.inspect"}},
                         [&](const nlohmann::json& got) { return got["activeCell"] == cell; })["activeCell"];
    }

    // Waits until the selection's numbers add up to `sum` (a click or drag has been fed).
    void selection_sum_until(double sum) {
        ask_until("selection.stats", nlohmann::json::object(),
                  [&](const nlohmann::json& got) { return got["sum"] == sum; });
    }

private:
    LineClient client_;
    int id_ = 0;
};

}  // namespace orlith_e2e
