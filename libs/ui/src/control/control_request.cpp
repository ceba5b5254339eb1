#include "orlith_ui/control/control_request.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace orlith_ui::control {
namespace {

struct Unwritten {
    std::mutex mutex;
    std::condition_variable none;
    std::size_t count = 0;
};

// Replies may die on any thread up to the process's exit: never destroyed.
Unwritten& unwritten() {
    static auto* state = new Unwritten;
    return *state;
}

void count_one() {
    std::lock_guard lock(unwritten().mutex);
    ++unwritten().count;
}

}  // namespace

Reply::Reply(nlohmann::json value) : value(std::move(value)) { count_one(); }

Reply::Reply(Reply&& other) noexcept : value(std::move(other.value)), counted_(std::exchange(other.counted_, false)) {}

Reply& Reply::operator=(Reply&& other) noexcept {
    std::swap(value, other.value);
    std::swap(counted_, other.counted_);
    return *this;
}

Reply::~Reply() {
    if (!counted_) return;
    Unwritten& state = unwritten();
    std::lock_guard lock(state.mutex);
    if (--state.count == 0) state.none.notify_all();
}

bool wait_replies_written(std::chrono::milliseconds timeout) {
    Unwritten& state = unwritten();
    std::unique_lock lock(state.mutex);
    return state.none.wait_for(lock, timeout, [&] { return state.count == 0; });
}

std::pair<ControlRequest, orlith_core::Receiver<Reply>> ControlRequest::make(std::string method,
                                                                             nlohmann::json params) {
    auto [sender, receiver] = orlith_core::channel<Reply>();
    return {ControlRequest(std::move(sender), std::move(method), std::move(params)), std::move(receiver)};
}

}  // namespace orlith_ui::control
