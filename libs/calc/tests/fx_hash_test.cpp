#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/fx_hash.h"

using orlith_calc::CellKey;
using orlith_calc::FxMap;
using orlith_calc::FxSet;

// Hash values are observable (they decide iteration order): fixed words, fixed results.
TEST(FxHash, AbsorbsKeyFieldsInOrderAsWords) {
    EXPECT_EQ(orlith_calc::fx_hash(std::uint64_t{1}), 0x517CC1B727220A95u);
    EXPECT_EQ(orlith_calc::fx_hash(CellKey{1, {2, 3}}), 0xfdcb2688e0760126u);
}

// Heavy churn on few keys keeps long probe runs, so erasing must pull later
// entries back into the hole without losing any.
TEST(FxMap, MatchesAnOrderedMapUnderChurn) {
    std::mt19937_64 rng(11);
    FxMap<CellKey, int> map;
    std::map<CellKey, int> want;
    for (int step = 0; step < 200000; ++step) {
        const CellKey key{rng() % 3, {static_cast<std::uint32_t>(rng() % 40), static_cast<std::uint32_t>(rng() % 20)}};
        switch (rng() % 3) {
            case 0:
                map[key] = step;
                want[key] = step;
                break;
            case 1:
                ASSERT_EQ(map.erase(key), want.erase(key) == 1);
                break;
            default: {
                const auto it = want.find(key);
                const int* got = map.find(key);
                ASSERT_EQ(got != nullptr, it != want.end());
                if (got) {
                    ASSERT_EQ(*got, it->second);
                }
            }
        }
        ASSERT_EQ(map.size(), want.size());
    }
    std::map<CellKey, int> seen;
    for (const auto& [key, value] : map) seen[key] = value;
    EXPECT_EQ(seen, want);
}

// Filling a table and emptying it again shrinks it on the way down.
TEST(FxMap, KeepsItsEntriesWhileGrowingAndShrinking) {
    FxMap<std::uint64_t, std::uint64_t> map;
    for (std::uint64_t k = 0; k < 10000; ++k) map[k] = k * 3;
    for (std::uint64_t k = 0; k < 10000; k += 1 + k % 2) ASSERT_TRUE(map.erase(k));
    for (std::uint64_t k = 5; k < 10000; ++k) map.erase(k);
    ASSERT_EQ(map.size(), 2u);
    ASSERT_NE(map.find(2), nullptr);
    EXPECT_EQ(*map.find(2), 6u);
    EXPECT_EQ(*map.find(4), 12u);
}

TEST(FxMap, CopyIsIndependent) {
    FxMap<std::uint64_t, FxSet<std::uint64_t>> a;
    a[1].insert(10);
    auto b = a;
    b[1].insert(11);
    b.erase(1);
    EXPECT_EQ(a.find(1)->size(), 1u);
    EXPECT_TRUE(a.find(1)->contains(10));
    EXPECT_FALSE(b.contains(1));
}

// Members move out of place past two and back in below three.
TEST(FxSmallSet, MatchesAnOrderedSetAcrossItsInlineLimit) {
    std::mt19937_64 rng(5);
    orlith_calc::FxSmallSet<std::uint64_t> set;
    std::set<std::uint64_t> want;
    for (int step = 0; step < 20000; ++step) {
        const std::uint64_t key = rng() % 5;
        if (rng() % 2) {
            ASSERT_EQ(set.insert(key), want.insert(key).second);
        } else {
            ASSERT_EQ(set.erase(key), want.erase(key) == 1);
        }
        std::set<std::uint64_t> seen;
        set.for_each([&](std::uint64_t k) { seen.insert(k); });
        ASSERT_EQ(seen, want);
        ASSERT_EQ(set.size(), want.size());
    }
}

TEST(FxSmallSet, CopyIsIndependent) {
    orlith_calc::FxSmallSet<std::uint64_t> a;
    for (std::uint64_t k = 0; k < 4; ++k) a.insert(k);
    auto b = a;
    b.erase(0);
    b.erase(1);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_TRUE(a.contains(0));
    EXPECT_EQ(b.size(), 2u);
}

// In place and out of place, a move hands every member over and leaves the source empty.
TEST(FxSmallSet, MoveHandsMembersOver) {
    for (const std::uint64_t count : {1u, 4u}) {
        orlith_calc::FxSmallSet<std::uint64_t> a;
        for (std::uint64_t k = 0; k < count; ++k) a.insert(k);
        orlith_calc::FxSmallSet<std::uint64_t> b(std::move(a));
        EXPECT_TRUE(a.empty());
        orlith_calc::FxSmallSet<std::uint64_t> c;
        for (std::uint64_t k = 10; k < 15; ++k) c.insert(k);
        c = std::move(b);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(c.size(), count);
        EXPECT_TRUE(c.contains(count - 1));
        EXPECT_FALSE(c.contains(10));
        a.insert(7);
        EXPECT_EQ(a.size(), 1u);
    }
}
