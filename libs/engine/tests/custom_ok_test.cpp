/*
 * Exercises custom_ok directly, with no workbook or session: one cell, given as a kind, a shown
 * text and a number, is tested against one operator and operand. The first test runs a table of
 * such cells in the 1900 date system. The second holds the texts fixed and varies the serial and
 * the date system, because a date operand becomes a number only through that system.
 */
#include <gtest/gtest.h>

#include <limits>

#include "orlith_engine/cmd/data.h"

namespace {

using orlith_core::date::DateSystem;
using orlith_engine::cmd::data::custom_ok;

// Stands in for the number of a numeric cell that shows no text. NaN equals nothing and is neither
// less nor greater, so in the table "=" fails against 5 while "<>" passes.
constexpr double NAN_CELL = std::numeric_limits<double>::quiet_NaN();

TEST(CustomOk, OneCellAgainstOneCondition) {
    const struct {
        bool is_number;
        const char* text;
        const char* op;
        const char* operand;
        double number;
        bool passes;
    } cases[] = {
        {true, "5", ">", "10", 5, false},
        {true, "5", "<", " 10 ", 5, true},  // trimmed before it is read as a number
        {true, "5.00", "=", "5", 5, true},  // numbers, not the shown text
        {false, "Apple", ">", "apple", 0, false},
        {false, "Apple", ">=", "apple", 0, true},
        {true, "100", "=", "1*", 100, true},  // a wildcard always matches the text
        {true, "100", "<>", "1?0", 100, false},
        {false, "*", "=", "~*", 0, true},
        {false, "a*", "=", "~*", 0, false},
        {false, "ab", "<", "abc", 0, true},  // the shorter text first
        {false, "\u00c4PFEL", "=", "\u00e4pfel", 0, true},
        {true, "5", "<>", "abc", 5, true},  // no number in the operand: texts compared
        {true, "5", "<", "abc", 5, true},
        {true, "", "=", "5", NAN_CELL, false},  // unordered
        {true, "", "<>", "5", NAN_CELL, true},
        {false, "Apple pie", "beginsWith", "APP", 0, true},
        {false, "Apple pie", "endsWith", "PIE", 0, true},
        {false, "Apple pie", "endsWith", "app", 0, false},
        {false, "Apple pie", "contains", "LE P", 0, true},
        {false, "anything", "contains", "", 0, true},
        {false, "anything", "notContains", "", 0, false},
        {false, "anything", "notContains", "z", 0, true},
        {true, "10", "beginsWith", "1", 10, true},
        {false, "x", "Contains", "y", 0, true},  // unknown operators keep every cell
        {false, "x", "", "y", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(custom_ok(c.is_number, c.text, c.op, c.operand, c.number, DateSystem::D1900), c.passes)
            << c.text << " " << c.op << " [" << c.operand << "]";
}

TEST(CustomOk, ReadsADateOperandInTheWorkbooksDateSystem) {
    // 1 January 2020 is serial 43831 in the 1900 system and 42369 in the 1904 system.
    EXPECT_TRUE(custom_ok(true, "1/1/2020", "=", "1/1/2020", 42369, DateSystem::D1904));
    // Both texts are alike, but the operand reads as 42369 here, 1462 days short of the cell's
    // 43831, so equality fails.
    EXPECT_FALSE(custom_ok(true, "1/1/2020", "=", "1/1/2020", 43831, DateSystem::D1904));
    EXPECT_TRUE(custom_ok(true, "1/1/2020", "=", "1/1/2020", 43831, DateSystem::D1900));
    // Serial 42400 is 42369 plus the 31 days of January, one month past the operand.
    EXPECT_TRUE(custom_ok(true, "2/1/2020", ">", "1/1/2020", 42400, DateSystem::D1904));
}

}  // namespace
