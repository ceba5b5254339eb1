/*
 * Checks how paste_operation merges one pasted cell into one target cell: plain values are
 * combined by the operation word, a target formula is wrapped instead, and a picture flag
 * overrides both. Each test builds its cells by hand and compares the result as a short string
 * from shown(), so numbers, texts, formulas and errors fit one column of expectations. No session
 * or workbook takes part.
 */
#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "orlith_core/number_text.h"
#include "orlith_engine/cmd/edit/paste_arith.h"

namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::cmd::edit::paste_operation;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
constexpr auto D1900 = orlith_core::date::DateSystem::D1900;

// Numbers bare, texts quoted, formulas with "=", errors as literals, empty as "".
std::string shown(const Cell& cell) {
    // The formula is looked at first because a cell can hold a formula and a value at once. The
    // suffix makes a case fail if a result formula still carries a value.
    if (cell.formula) return "=" + cell.formula.text() + (cell.value.is_empty() ? "" : " with a value");
    const Value& v = cell.value;
    if (v.is_number()) {
        // 0 and -0 compare equal, so only the sign bit tells them apart. In floating point -2 * 0
        // is -0, and the case for it expects a plain 0.
        if (v.as_number() == 0 && std::signbit(v.as_number())) return "-0";
        return orlith_core::value::number_to_text(v.as_number());
    }
    if (v.is_text()) return "\"" + std::string(v.as_text().view()) + "\"";
    if (v.is_error()) return std::string(v.as_error().literal());
    if (v.is_bool()) return v.as_bool() ? "TRUE" : "FALSE";
    return "";
}

Cell target(const Value& v) { return Cell{v, {}, 0}; }

TEST(PasteOperation, CombinesTheTargetWithThePastedValue) {
    struct Case {
        std::string_view word;
        Value old_value;
        Value pasted;
        std::string_view expected;
    };
    const Value text_abc = Value::from("abc");
    // An empty cell counts as 0 on either side: empty - 4 is -4, and 7 / empty is #DIV/0!. Target
    // text that reads as a number takes part; other target text and target errors stay as they
    // are. Pasted text or a pasted error replaces the target. Words are matched by case, so "Add"
    // is as unknown as "power" and the pasted 4 simply replaces 10.
    const Case cases[] = {
        {"add", Value::number(10), Value::number(4), "14"},
        {"subtract", Value::number(10), Value::number(4), "6"},
        {"multiply", Value::number(10), Value::number(4), "40"},
        {"divide", Value::number(10), Value::number(4), "2.5"},
        {"subtract", Value(), Value::number(4), "-4"},
        {"divide", Value::number(7), Value(), "#DIV/0!"},
        {"add", Value::number(7), Value(), "7"},
        {"add", Value::from(" 12 "), Value::number(3), "15"},
        {"add", text_abc, Value::number(3), "\"abc\""},
        {"add", Value::error(CellError::NA), Value::number(3), "#N/A"},
        {"add", Value::boolean(true), Value::number(3), "3"},
        {"add", Value::number(5), Value::from("7"), "\"7\""},
        {"add", Value::number(1e308), Value::number(1e308), "#NUM!"},
        {"subtract", Value::number(2), Value::number(2), "0"},
        {"multiply", Value::number(-2), Value::number(0), "0"},
        {"power", Value::number(10), Value::number(4), "4"},
        {"power", text_abc, Value::number(4), "\"abc\""},
        {"Add", Value::number(10), Value::number(4), "4"},
        {"add", Value::number(1), Value::error(CellError::Ref), "#REF!"},
    };
    for (const Case& c : cases) {
        const Cell out = paste_operation(c.word, target(c.old_value), target(c.pasted), false, D1900);
        EXPECT_EQ(shown(out), c.expected)
            << c.word << " " << shown(target(c.old_value)) << " " << shown(target(c.pasted));
    }
}

TEST(PasteOperation, WrapsATargetFormulaUnlessTextIsPasted) {
    struct Case {
        std::string_view word;
        std::string_view formula;
        Value pasted;
        std::string_view expected;
    };
    // The parentheses keep the old formula together whatever operators it has. The number follows
    // with its own sign, so subtracting -3 gives --3, and an empty cell is written as 0. Pasted
    // text or an unknown word replaces the formula.
    const Case cases[] = {
        {"multiply", "SUM(B1:B3)", Value::number(2), "=(SUM(B1:B3))*2"},
        {"subtract", "A1", Value::number(1.5), "=(A1)-1.5"},
        {"subtract", "A1", Value::number(-3), "=(A1)--3"},
        {"add", "A1", Value(), "=(A1)+0"},
        {"multiply", "SUM(B1:B3)", Value::from("x"), "\"x\""},
        {"power", "A1", Value::number(2), "2"},
    };
    for (const Case& c : cases) {
        // The 9 is the formula's last value and must not enter the result, which stays a formula
        // and is not computed to 18.
        const Cell old_cell{Value::number(9), FormulaRef(Formula::make(c.formula)), 0};
        const Cell out = paste_operation(c.word, old_cell, target(c.pasted), false, D1900);
        EXPECT_EQ(shown(out), c.expected) << c.formula;
    }
}

TEST(PasteOperation, APictureOnEitherSideGivesValueError) {
    // The true argument stands for the picture. It wins over 1 + 2, and below over the wrapping of
    // A1.
    const Cell out = paste_operation("add", target(Value::number(1)), target(Value::number(2)), true, D1900);
    EXPECT_EQ(shown(out), "#VALUE!");
    const Cell formula{Value(), FormulaRef(Formula::make("A1")), 0};
    EXPECT_EQ(shown(paste_operation("add", formula, target(Value::number(2)), true, D1900)), "#VALUE!");
}

}  // namespace
