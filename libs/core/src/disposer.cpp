#include "orlith_core/disposer.h"

#include "orlith_core/sanitized.h"

// Under AddressSanitizer the heap is the sanitizer's, and glibc's own is never set up.
#if !ORLITH_ADDRESS_SANITIZER && defined(__GLIBC__)
#define ORLITH_GLIBC_HEAP 1
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
    struct Item {
        std::shared_ptr<void> thing;
        std::function<bool()> shared;  // none: freed at once
    };

    // How long a shared item waits for its next look: doubling from the first to the last.
    static constexpr std::chrono::milliseconds FIRST_LOOK{100};
    static constexpr std::chrono::milliseconds LAST_LOOK{2000};

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> queue;
    bool stopping = false;
    std::thread worker;

    void run() {
        std::vector<Item> kept;  // shared still; only this thread touches them
        std::chrono::milliseconds wait = FIRST_LOOK;
        std::unique_lock lock(mutex);
        for (;;) {
            const auto woken = [&] { return stopping || !queue.empty(); };
            if (kept.empty())
                wake.wait(lock, woken);
            else
                wake.wait_for(lock, wait, woken);
            const bool stop = stopping;
            std::deque<Item> batch;
            batch.swap(queue);
            lock.unlock();
            const std::size_t held = kept.size() + batch.size();
            for (Item& item : batch) kept.push_back(std::move(item));
            batch.clear();
            // What nobody else holds goes first, so that what it shared may be the last already.
            std::erase_if(kept, [stop](const Item& item) { return stop || !item.shared; });
            std::erase_if(kept, [](const Item& item) { return !item.shared(); });
            const bool freed = kept.size() < held;
            if (freed) give_back_free_pages();
            wait = freed ? FIRST_LOOK : std::min(wait * 2, LAST_LOOK);
            lock.lock();
            if (stop && queue.empty()) return;
        }
    }

    void push(Item item) {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(item));
        }
        wake.notify_one();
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

void Disposer::drop(std::shared_ptr<void> thing) { drop_when_unshared(std::move(thing), nullptr); }

void Disposer::drop_when_unshared(std::shared_ptr<void> thing, std::function<bool()> shared) {
    if (!thing) return;
    if (!state_) state_ = std::make_unique<State>();
    if (!state_->worker.joinable()) {
        try {
            state_->worker = thread::spawn("disposer", [state = state_.get()] { state->run(); });
        } catch (const std::system_error&) {
            return;  // `thing` is freed here
        }
    }
    state_->push({std::move(thing), std::move(shared)});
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
