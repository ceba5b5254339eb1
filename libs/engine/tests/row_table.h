#pragma once

// Checking a command family's rows against the table of every row it will have.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::testing {

// Walks the family's landed rows in order: each must be a later entry of
// `expected` than the one before (rows still to come are skipped), with the
// entry's label, menu and parameter summary, and a handler. `check` compares
// what the families keep differently (shortcut, availability, journal, undo).
template <typename Row, typename Check>
void expect_rows_in_order(const std::vector<cmd::CommandSpec>& rows, std::span<const Row> expected, Check check) {
    std::size_t next = 0;
    for (const cmd::CommandSpec& row : rows) {
        while (next < expected.size() && expected[next].id != row.id) ++next;
        ASSERT_LT(next, expected.size()) << row.id << " is not a row of this family, or is out of order";
        const Row& want = expected[next++];
        EXPECT_EQ(row.label, want.label) << row.id;
        const auto menu = row.menu.levels();
        EXPECT_EQ(std::vector<std::string_view>(menu.begin(), menu.end()), want.menu) << row.id;
        EXPECT_EQ(row.params, want.params) << row.id;
        EXPECT_NE(row.run, nullptr) << row.id;
        check(row, want);
    }
}

}  // namespace orlith_engine::testing
