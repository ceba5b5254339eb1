#pragma once

#include <chrono>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/channel.h"

namespace orlith_ui::control {

// A reply on its way to its connection. Until the connection has written it,
// or the reply is dropped, it counts as unwritten, so that an exiting process
// can wait for the answer to the request that ended it.
class Reply {
public:
    Reply(nlohmann::json value);  // implicit: the interface sends plain JSON values
    Reply(Reply&& other) noexcept;
    Reply& operator=(Reply&& other) noexcept;
    ~Reply();

    nlohmann::json value;

private:
    bool counted_ = true;
};

// Waits until no reply is unwritten; false when `timeout` passed first.
bool wait_replies_written(std::chrono::milliseconds timeout);

// One control-channel request, carried from its connection to the interface
// thread. The interface sends exactly one value on `reply`, possibly in a
// later frame, or drops the request unanswered.
struct ControlRequest {
    orlith_core::Sender<Reply> reply;
    std::string method;
    nlohmann::json params;

    // The request and the receiving end of its reply channel, which the connection waits on.
    static std::pair<ControlRequest, orlith_core::Receiver<Reply>> make(std::string method, nlohmann::json params);

private:
    ControlRequest(orlith_core::Sender<Reply> reply, std::string method, nlohmann::json params)
        : reply(std::move(reply)), method(std::move(method)), params(std::move(params)) {}
};

// A request taken while a calculation held the frame, and when it came.
struct HeldRequest {
    ControlRequest request;
    std::chrono::steady_clock::time_point since;
};

}  // namespace orlith_ui::control
