#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/channel.h"

namespace orlith_ui::control {

// One control-channel request, carried from its connection to the interface
// thread. The interface sends exactly one value on `reply`, possibly in a
// later frame, or drops the request unanswered.
struct ControlRequest {
    orlith_core::Sender<nlohmann::json> reply;
    std::string method;
    nlohmann::json params;

    // The request and the receiving end of its reply channel, which the connection waits on.
    static std::pair<ControlRequest, orlith_core::Receiver<nlohmann::json>> make(std::string method,
                                                                                 nlohmann::json params);

private:
    ControlRequest(orlith_core::Sender<nlohmann::json> reply, std::string method, nlohmann::json params)
        : reply(std::move(reply)), method(std::move(method)), params(std::move(params)) {}
};

}  // namespace orlith_ui::control
