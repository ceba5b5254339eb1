#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orlith_core/disposer.h"

namespace {

struct FreedOn {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

// Notes the thread that frees it.
struct Noted {
    explicit Noted(FreedOn* freed) : log(freed) {}
    Noted(const Noted&) = delete;
    FreedOn* log;
    ~Noted() {
        const std::lock_guard lock(log->mutex);
        log->threads.push_back(std::this_thread::get_id());
    }
};

}  // namespace

TEST(Disposer, FreesOffTheCallingThreadAndFinishesBeforeItEnds) {
    FreedOn log;
    {
        orlith_core::Disposer first;
        for (int i = 0; i < 50; ++i) first.drop(std::make_shared<Noted>(&log));
        orlith_core::Disposer second = std::move(first);
        for (int i = 0; i < 50; ++i) second.drop(std::make_shared<Noted>(&log));
        orlith_core::Disposer third;
        third.drop(std::make_shared<Noted>(&log));
        third = std::move(second);  // the one `third` held is freed before it takes the others
    }
    ASSERT_EQ(log.threads.size(), 101u);
    for (const auto id : log.threads) EXPECT_NE(id, std::this_thread::get_id());
}
