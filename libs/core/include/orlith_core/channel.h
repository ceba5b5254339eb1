#pragma once

// A queue between threads: any number of senders, one receiver. Either side
// learns when the other is gone, so a thread never waits for a peer that left.
//
//   auto [requests, inbox] = orlith_core::channel<Request>();

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "orlith_core/result.h"

namespace orlith_core {

// Why no value came: none is waiting (or none came in time), or none waits
// and every sender is gone.
enum class RecvError { Empty, Disconnected };

namespace detail {

template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<T> queue;
    std::size_t senders = 1;
    bool receiver = true;
};

}  // namespace detail

template <typename T>
class Sender {
public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Sender(const Sender& other) : state_(other.state_) {
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        if (--state_->senders == 0) state_->arrived.notify_all();
    }

    // False, and the value dropped, once the receiver is gone.
    bool send(T value) {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver) return false;
        state_->queue.push_back(std::move(value));
        state_->arrived.notify_one();
        return true;
    }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->receiver = false;
        state_->queue.clear();
    }

    Result<T, RecvError> try_recv() {
        std::lock_guard lock(state_->mutex);
        return take();
    }

    // Waits up to `timeout` for a value; Empty when none came in time.
    Result<T, RecvError> recv_for(std::chrono::steady_clock::duration timeout) {
        std::unique_lock lock(state_->mutex);
        state_->arrived.wait_for(lock, timeout, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return take();
    }

private:
    Result<T, RecvError> take() {
        if (state_->queue.empty()) return state_->senders == 0 ? RecvError::Disconnected : RecvError::Empty;
        T value = std::move(state_->queue.front());
        state_->queue.pop_front();
        return value;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace orlith_core
