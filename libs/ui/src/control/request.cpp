#include "orlith_ui/control/request.h"

namespace orlith_ui::control {

std::pair<ControlRequest, orlith_core::Receiver<nlohmann::json>> ControlRequest::make(std::string method,
                                                                                     nlohmann::json params) {
    auto [sender, receiver] = orlith_core::channel<nlohmann::json>();
    return {ControlRequest(std::move(sender), std::move(method), std::move(params)), std::move(receiver)};
}

}  // namespace orlith_ui::control
