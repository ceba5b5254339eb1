/*
 * Holds LineMap to the behaviour of std::map. The main test makes the same random writes to both,
 * compares what several of the calls return on the spot, and walks both in full from time to time.
 * Two smaller tests cover erasing a long tail and the equality of maps filled in opposite orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "orlith_model/features/lines.h"

namespace {

using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;
using Reference = std::map<std::uint32_t, LineInfo>;

LineInfo sized(float size) {
    LineInfo info;
    info.size = size;
    return info;
}

void expect_same(const LineMap& map, const Reference& reference) {
    // With equal sizes, the iterators into reference can't run past its end below, so a mismatch
    // has to stop here.
    ASSERT_EQ(map.size(), reference.size());
    auto it = reference.begin();
    for (const auto& [index, info] : map) {
        ASSERT_EQ(index, it->first);
        ASSERT_EQ(info, it->second);
        ++it;
    }
    // Backwards too, across the chunk boundaries.
    auto back = reference.rbegin();
    for (auto r = map.rbegin(); r != map.rend(); ++r, ++back) ASSERT_EQ(r->first, back->first);
}

// Writes in every order, enough of them to fill, split and empty many chunks,
// read back the same as through a std::map.
TEST(LineMap, AgreesWithAnOrderedMapUnderRandomWrites) {
    // The seed is fixed, so a failure comes back with the same writes on the next run.
    std::mt19937 random(7);
    LineMap map;
    Reference reference;
    // Anywhere up to a little past the last record, packed chunks included.
    const auto index = [&] {
        const std::uint32_t extent = reference.empty() ? 0 : reference.rbegin()->first;
        // An empty map gives 0 to 6099, and a last record at 10000 gives 0 to 10099, so some
        // indexes lie past the end.
        return static_cast<std::uint32_t>(random() % (std::max<std::uint32_t>(extent, 6000) + 100));
    };
    for (int step = 0; step < 60000; ++step) {
        const std::uint32_t at = index();
        switch (random() % 8) {
            case 0:
            case 1:
                map.insert_or_assign(at, sized(float(step)));
                reference.insert_or_assign(at, sized(float(step)));
                break;
            case 2: {
                // An existing record stays as it is; its content is compared later by expect_same.
                const bool added = map.try_emplace(at, sized(1)).second;
                ASSERT_EQ(added, reference.try_emplace(at, sized(1)).second);
                break;
            }
            case 3:
                // operator[] adds a default record first when there is none at this index.
                map[at].hidden = true;
                reference[at].hidden = true;
                break;
            case 4:
                ASSERT_EQ(map.erase(at), reference.erase(at));
                break;
            case 5: {
                const std::uint32_t to = at + static_cast<std::uint32_t>(random() % 900);
                const auto next = map.erase(map.lower_bound(at), map.lower_bound(to));
                reference.erase(reference.lower_bound(at), reference.lower_bound(to));
                // Looked up after the erase: the returned iterator has to stand on the first
                // record left at or after the end of the range.
                const auto expected = reference.lower_bound(to);
                ASSERT_EQ(next == map.end(), expected == reference.end());
                if (next != map.end()) {
                    ASSERT_EQ(next->first, expected->first);
                }
                break;
            }
            case 6: {
                // Appending in order, as readers and rebuilt maps do: runs of
                // equal lines with gaps, enough to fill and pack chunks.
                std::uint32_t after = reference.empty() ? 0 : reference.rbegin()->first + 1;
                for (auto left = random() % 600; left > 0; --left, ++after) {
                    if (random() % 50 == 0) after += 3;
                    // About one line in twenty takes the step number as its size and breaks the
                    // run of equal lines; the gaps above skip three indexes.
                    const LineInfo info = sized(float(random() % 20 == 0 ? step : 2));
                    map.emplace_hint(map.end(), after, info);
                    reference.emplace_hint(reference.end(), after, info);
                }
                break;
            }
            default: {
                // Read through a const map, which leaves packed chunks packed.
                const LineMap& reading = map;
                const auto found = reading.upper_bound(at);
                const auto expected = reference.upper_bound(at);
                ASSERT_EQ(found == reading.end(), expected == reference.end());
                if (found != reading.end()) {
                    ASSERT_EQ(found->first, expected->first);
                    ASSERT_EQ(found->second, expected->second);
                }
                ASSERT_EQ(reading.contains(at), reference.contains(at));
                if (const auto held = reference.find(at); held != reference.end()) {
                    ASSERT_EQ(reading.at(at), held->second);
                }
            }
        }
        // A full walk at each of the 60000 steps would be slow, so it is done at every 5000th,
        // from step 0 on.
        if (step % 5000 == 0) expect_same(map, reference);
    }
    expect_same(map, reference);
    EXPECT_EQ(LineMap(reference.begin(), reference.end()), map);
}

TEST(LineMap, ErasingEverythingFromTheMiddleOnLeavesTheFront) {
    LineMap map;
    for (std::uint32_t row = 0; row < 100000; row += 2) map.emplace_hint(map.end(), row, sized(3));
    // The even rows hold no 1001, so the erase starts at 1002 and keeps 0 to 1000, which is 501
    // records.
    EXPECT_EQ(map.erase(map.lower_bound(1001), map.end()), map.end());
    EXPECT_EQ(map.size(), 501u);
    EXPECT_EQ(std::prev(map.end())->first, 1000u);
    EXPECT_FALSE(map.contains(1002));
}

TEST(LineMap, EqualityIgnoresHowTheRecordsWereWritten) {
    LineMap ascending;
    LineMap descending;
    for (std::uint32_t row = 0; row < 3000; ++row) ascending[row].outline = 1;
    // The comparison comes before the decrement, so the loop runs from 2999 down to 0 and never
    // uses a wrapped unsigned value.
    for (std::uint32_t row = 3000; row-- > 0;) descending[row].outline = 1;
    EXPECT_EQ(ascending, descending);
    descending[1500].outline = 2;
    EXPECT_NE(ascending, descending);
}

}  // namespace
