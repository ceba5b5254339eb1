// The spills of a pass: which anchor covers a cell as spills are recorded,
// replaced and erased, against a search of every anchor.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "orlith_calc/recalc/pass_spills.h"

namespace {

using orlith_calc::CellKey;
using orlith_calc::recalc::PassSpills;
using orlith_core::addr::CellRef;
using orlith_core::value::Array;
using orlith_core::value::Value;

Value array_of(std::size_t rows, std::size_t cols) {
    return Value::from(*Array::make(rows, cols, std::vector<Value>(rows * cols, Value::number(1))));
}

// The anchor first in (row, column) order whose array covers the cell.
std::optional<CellRef> first_covering(const std::vector<std::pair<CellKey, Value>>& spills, std::uint64_t sheet,
                                      CellRef cell) {
    std::optional<CellRef> first;
    for (const auto& [key, array] : spills) {
        const CellRef a = key.cell;
        const Array& arr = array.as_array();
        const bool covers = key.sheet == sheet && cell.row >= a.row && cell.col >= a.col &&
                            cell.row - a.row < arr.rows && cell.col - a.col < arr.cols;
        if (covers && (!first || a < *first)) first = a;
    }
    return first;
}

// Overlapping spills, replaced and erased at random; the tall ones make reads
// search the anchors rather than look rows up.
TEST(PassSpills, CoveringFindsTheFirstAnchorOverTheCellAsSpillsComeAndGo) {
    for (const std::size_t tallest : {4u, 40u}) {
        std::mt19937 rng(7);
        const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
        PassSpills spills;
        std::vector<std::pair<CellKey, Value>> model;
        for (int step = 0; step < 400; ++step) {
            const CellKey anchor{pick(2), {pick(12), pick(8)}};
            std::erase_if(model, [&](const auto& entry) { return entry.first == anchor; });
            if (pick(3) == 0) {
                spills.erase(anchor);
            } else {
                Value array = array_of(1 + pick(static_cast<std::uint32_t>(tallest)), 1 + pick(4));
                spills.set(anchor, array);
                model.emplace_back(anchor, array);
            }
            for (std::uint64_t sheet = 0; sheet < 2; ++sheet) {
                for (std::uint32_t row = 0; row < 14; ++row) {
                    for (std::uint32_t col = 0; col < 12; ++col) {
                        const auto found = spills.covering(sheet, row, col);
                        const auto expected = first_covering(model, sheet, {row, col});
                        ASSERT_EQ(found ? std::optional(found->anchor) : std::nullopt, expected)
                            << "step " << step << ", sheet " << sheet << ", row " << row << ", col " << col;
                    }
                }
            }
        }
    }
}

}  // namespace
