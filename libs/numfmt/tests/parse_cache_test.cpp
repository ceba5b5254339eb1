/*
 * Checks the per-thread parse cache from outside: by the number of entries it reports, by whether
 * two results share one parsed format, and by the heap allocations a lookup makes. Tests that
 * count entries run in a new thread, whose map starts empty whatever other tests have cached.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "orlith_numfmt/parse_cache.h"

using namespace orlith_numfmt;

// Counts this thread's heap allocations, to show that a cache hit makes none.
namespace {
thread_local std::size_t allocations = 0;
}

// Replaces the global operator new for the whole test program. A zero size asks malloc for one
// byte, since malloc(0) may return null and operator new must not.
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(ParseCache, HitReturnsTheStoredFormatWithoutAllocating) {
    const std::string code = "#,##0.00;[Red]-#,##0.00 \"units\"";  // past the small-string buffer
    const NumberFormat first = parse_cache::get(code);
    // Read after the first call, so the cost of parsing and storing is left out of the comparison.
    const std::size_t before = allocations;
    const NumberFormat again = parse_cache::get(std::string_view(code));
    EXPECT_EQ(allocations, before);
    EXPECT_TRUE(first.ptr_eq(again));
    // Case and blanks are significant.
    EXPECT_FALSE(first.ptr_eq(parse_cache::get(code + " ")));
}

TEST(ParseCache, SixtyFifthDistinctCodeEmptiesTheMap) {
    std::thread([] {
        for (int i = 0; i < 64; ++i) parse_cache::get("0\"" + std::to_string(i) + "\"");
        EXPECT_EQ(parse_cache::size(), 64u);
        const NumberFormat kept = parse_cache::get("0\"0\"");
        EXPECT_EQ(parse_cache::size(), 64u);  // a hit
        // The map is full at 64 entries, so this code clears it and is then stored alone.
        parse_cache::get("0\"64\"");
        EXPECT_EQ(parse_cache::size(), 1u);
        EXPECT_FALSE(kept.ptr_eq(parse_cache::get("0\"0\"")));
    }).join();
}

TEST(ParseCache, LongCodesBypassTheMap) {
    std::thread([] {
        // 1 + 255 = 256 bytes is the longest code stored; with one more blank, each call parses
        // anew.
        const std::string at_limit = "0" + std::string(255, ' ');
        parse_cache::get(at_limit);
        EXPECT_EQ(parse_cache::size(), 1u);
        const std::string over = at_limit + " ";
        const NumberFormat a = parse_cache::get(over);
        EXPECT_EQ(parse_cache::size(), 1u);
        EXPECT_FALSE(a.ptr_eq(parse_cache::get(over)));
    }).join();
}

namespace {
// Constructed before the thread's map, so destroyed after it.
struct LateUser {
    std::atomic<bool>* ok;
    ~LateUser() { ok->store(parse_cache::get("0.0").code() == "0.0"); }
};
}  // namespace

TEST(ParseCache, UsableWhileTheThreadEnds) {
    std::atomic<bool> ok{false};
    std::thread([&ok] {
        thread_local LateUser late{&ok};
        parse_cache::get("0.0");
    }).join();
    EXPECT_TRUE(ok.load());
}
