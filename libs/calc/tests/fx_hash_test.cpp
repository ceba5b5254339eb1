#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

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
