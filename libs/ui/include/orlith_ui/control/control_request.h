#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/channel.h"

namespace orlith_ui::control {

// One control-channel request on its way to the interface thread, with the
// sending end of its own reply channel, which carries one value.
struct ControlRequest {
    orlith_core::Sender<nlohmann::json> reply;
    std::string method;
    nlohmann::json params;

    // The request and the receiving end of its reply channel.
    static std::pair<ControlRequest, orlith_core::Receiver<nlohmann::json>> make(std::string method,
                                                                               nlohmann::json params);
};

}  // namespace orlith_ui::control
