#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "orlith_core/disposer.h"
#include "orlith_core/sanitized.h"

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

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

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

#if !ORLITH_ADDRESS_SANITIZER && defined(__GLIBC__)
constexpr long DOCUMENT_KIB = 64 * 1024;

// A document's blocks interleaved with blocks that outlive it: freeing it leaves
// holes below the heap's top, which stay resident unless handed back.
std::shared_ptr<void> document_among(std::vector<std::unique_ptr<char[]>>& survivors) {
    constexpr std::size_t BLOCK = 64 * 1024, BLOCKS = DOCUMENT_KIB * 1024 / BLOCK;  // under the mmap threshold each
    auto document = std::make_shared<std::vector<std::unique_ptr<char[]>>>();
    for (std::size_t i = 0; i < BLOCKS; ++i) {
        document->push_back(std::make_unique<char[]>(BLOCK));
        std::fill_n(document->back().get(), BLOCK, 'x');
        survivors.push_back(std::make_unique<char[]>(16));
    }
    return document;
}
#endif

TEST(Disposer, GivesTheFreedPagesBackToTheSystem) {
#if ORLITH_ADDRESS_SANITIZER || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#else
    std::vector<std::unique_ptr<char[]>> survivors;
    auto document = document_among(survivors);
    const long before = resident_kib();
    {
        orlith_core::Disposer disposer;
        disposer.drop(std::move(document));
    }
    EXPECT_LT(resident_kib(), before - DOCUMENT_KIB * 3 / 4) << "at least 48 of the 64 MiB freed go back";
#endif
}

// A dialog may still hold what a closed document shared: when it lets go last, on its
// own thread, the pages go back all the same.
TEST(Disposer, GivesThePagesBackWhenAnotherHolderLetsGoLast) {
#if ORLITH_ADDRESS_SANITIZER || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#else
    std::vector<std::unique_ptr<char[]>> survivors;
    auto document = document_among(survivors);
    std::shared_ptr<void> other = document;
    const long before = resident_kib();
    orlith_core::Disposer disposer;
    const std::weak_ptr<void> watched = document;
    disposer.drop_when_unshared(std::move(document), [watched] { return watched.use_count() > 1; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(watched.use_count(), 2) << "kept while shared";
    std::thread([held = std::move(other)]() mutable { held.reset(); }).join();
    const long given_back = before - DOCUMENT_KIB * 3 / 4;  // at least 48 of the 64 MiB
    long after = resident_kib();
    for (int i = 0; i < 200 && after >= given_back; ++i) {  // the disposer looks again within 2 s
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        after = resident_kib();
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_LT(after, given_back);
#endif
}
