/*
 * Gives the conditional-format tests one workbook, filled through put() and add() on sheet 0 and
 * read back through look(). Cells are named in A1 notation and parsed without a check, so a
 * malformed name is a mistake in the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/features/cond_format.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::testing {

using orlith_core::value::Value;

inline orlith_model::features::RuleStyle rule_style(const orlith_model::style::Style& style) {
    return {orlith_core::Shared<orlith_model::style::Style>(style)};
}

// One sheet with conditional formats; every look is taken with a fresh cache.
class CfFixture : public ::testing::Test {
protected:
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();

    orlith_model::sheet::Sheet& sheet() { return *book.sheet_mut(0); }

    void put(std::string_view a1, Value v) {
        const auto at = *orlith_core::addr::CellRef::parse(a1);
        sheet().set_value(at.row, at.col, std::move(v));
    }

    // Takes a single range despite the plural name. Formats are appended in call order, and
    // priority is stored apart from that position, so a test can make the two disagree.
    void add(std::string_view ranges, orlith_model::features::CfRule rule, std::uint32_t priority) {
        orlith_model::features::CondFormat format;
        format.ranges.push_back(*orlith_core::addr::RangeRef::parse(ranges));
        format.rule = std::move(rule);
        format.priority = priority;
        sheet().cond_formats.push_back(std::move(format));
    }

    // Takes zero-based indices. Because the cache dies with the call, edits made between two looks
    // show up in the second.
    std::optional<cf::CfLook> cache_look(std::uint32_t row, std::uint32_t col) {
        cf::CfCache cache;
        return cache.look(book, 0, row, col);
    }

    std::optional<cf::CfLook> look(std::string_view a1) {
        const auto at = *orlith_core::addr::CellRef::parse(a1);
        return cache_look(at.row, at.col);
    }
};

}  // namespace orlith_engine::testing
