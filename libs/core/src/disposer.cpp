#include "orlith_core/disposer.h"

// Under AddressSanitizer the heap is the sanitizer's, and glibc's own is never set up.
#if defined(__SANITIZE_ADDRESS__)
#define ORLITH_GLIBC_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLITH_GLIBC_HEAP 0
#endif
#endif
#if !defined(ORLITH_GLIBC_HEAP) && defined(__GLIBC__)
#define ORLITH_GLIBC_HEAP 1
#include <malloc.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "orlith_core/thread.h"

namespace orlith_core {

namespace {

// A closed document leaves its pages free between blocks that live on; glibc
// keeps them resident until asked.
void give_back_free_pages() {
#if ORLITH_GLIBC_HEAP
    malloc_trim(0);
#endif
}

}  // namespace

struct Disposer::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<void>> queue;
    bool stopping = false;
    std::thread worker;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            std::deque<std::shared_ptr<void>> batch;
            batch.swap(queue);
            lock.unlock();
            batch.clear();
            give_back_free_pages();
            lock.lock();
        }
    }
};

Disposer::Disposer() noexcept = default;

Disposer::~Disposer() { stop(); }

Disposer::Disposer(Disposer&& other) noexcept = default;

Disposer& Disposer::operator=(Disposer&& other) noexcept {
    if (this != &other) {
        stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Disposer::drop(std::shared_ptr<void> thing) {
    if (!thing) return;
    if (!state_) state_ = std::make_unique<State>();
    if (!state_->worker.joinable()) {
        try {
            state_->worker = thread::spawn("disposer", [state = state_.get()] { state->run(); });
        } catch (const std::system_error&) {
            return;  // `thing` is freed here
        }
    }
    {
        const std::lock_guard lock(state_->mutex);
        state_->queue.push_back(std::move(thing));
    }
    state_->wake.notify_one();
}

void Disposer::stop() noexcept {
    if (!state_) return;
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_one();
    if (state_->worker.joinable()) state_->worker.join();
    state_.reset();
}

}  // namespace orlith_core
