/*
 * Checks cmd::auto_row_height, which fits a row to its cells, and the text width estimate in
 * cmd::format. A RowCase puts one value into A1, lets an optional setup change the workbook, runs
 * the fit and compares the record of row 1. No record at all means the row has the default height.
 * A separate test makes sure that a call without effect doesn't copy a shared sheet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/row_height.h"
#include "orlith_model/features/rich_text.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// A1 of a one-sheet workbook (default row height 20) holds `value` in a style
// of the font size and wrap flag; `setup` adds what the case needs.
struct RowCase {
    const char* name;
    float size;
    bool wrap;
    Value value;
    // May be null. It runs after A1 is stored, so it can read the value and style of A1 or replace
    // the cell.
    std::function<void(Workbook&, Sheet&)> setup;
    std::optional<LineInfo> expected;  // row 1's record afterwards
};

// Without a size the record carries no height but can still hold a style, which is different from
// having no record. A custom height is one the fit must leave alone.
LineInfo line(std::optional<float> size, std::optional<orlith_model::style::StyleId> style = {}, bool custom = false) {
    LineInfo info;
    info.size = size;
    info.style = style;
    info.custom = custom;
    return info;
}
// Also serves as a column width in the narrow column case, as columns use the same record type.
LineInfo height(float size) { return line(size); }

TEST(AutoRowHeight, FitsTheRowToItsCells) {
    // Puts a record on row 1 before the fit runs. The inner lambda copies info because the
    // parameter is gone by the time setup is called.
    const auto stored = [](LineInfo info) {
        return [info](Workbook&, Sheet& sheet) { sheet.rows.make_mut()[0] = info; };
    };
    // One line scales the default height with the font: size 20 gives 20 * 20 / 11, about 36.36,
    // and size 14 about 25.45, even in an empty cell. Size 11.2 gives 20.36, less than half a
    // pixel above the default, so no record is written. Two lines at size 11 need 41, with or
    // without a final line feed.
    const RowCase cases[] = {
        {"plain row drops a fitted height", 11, false, Value::number(1), stored(height(40)), std::nullopt},
        {"plain row keeps the record's style", 11, false, Value::number(1), stored(line(40, 3)),
         line(std::nullopt, 3)},
        {"custom height stays", 20, false, Value::number(1), stored(line(50, {}, true)),
         line(50, {}, true)},
        {"large font, one line", 20, false, Value::number(1), nullptr, height(400.0f / 11.0f)},
        {"a run of a large font", 11, false, Value::from("ab"),
         [](Workbook& wb, Sheet& sheet) {
             // The two runs of length 1 cover "ab". The larger one decides the height, although
             // the cell's own style says 11.
             orlith_model::features::TextRun plain, large;
             plain.length = large.length = 1;
             large.size = 20;
             auto runs = std::make_shared<orlith_model::features::RichTexts>();
             runs->add(sheet.value(0, 0).as_text(), {plain, large});
             wb.rich_texts = runs;
         },
         height(400.0f / 11.0f)},
        {"empty cell of a large font", 14, false, Value{}, nullptr, height(20.0f * 14.0f / 11.0f)},
        {"two lines without wrap", 11, false, Value::from("a\nb"), nullptr, height(41)},
        {"a trailing line feed opens no line", 11, false, Value::from("a\nb\n"), nullptr, height(41)},
        {"CR LF is one break", 11, false, Value::from("a\r\nb"), nullptr, height(41)},
        {"wrapped text in a narrow column reaches the cap", 11, true, Value::from("a long text to wrap"),
         [](Workbook&, Sheet& sheet) { sheet.cols.make_mut()[0] = height(6); }, height(546)},
        {"wrapped text in a wide column stays one line", 11, true, Value::from("short"), nullptr, std::nullopt},
        {"within half a pixel of the default", 11.2f, false, Value::number(1), nullptr, std::nullopt},
        {"shown formula measured by its text", 11, false, Value::from("a\nb"),
         [](Workbook&, Sheet& sheet) {
             // With formulas shown, the cell displays the one-line X(), so the line feed in its
             // value must not count.
             sheet.show_formulas = true;
             sheet.set_cell(0, 0, Cell{Value::from("a\nb"), FormulaRef(Formula::make("X()")), sheet.style_id(0, 0)});
         },
         std::nullopt},
        {"hidden formula measured by its value", 11, false, Value::from("a\nb"),
         [](Workbook& wb, Sheet& sheet) {
             // On a protected sheet with a hidden formula, the value is measured even though
             // formulas are shown, so its two lines count again.
             sheet.show_formulas = true;
             sheet.protection.emplace();
             const auto hidden = wb.styles.derive(sheet.style_id(0, 0), [](Style& s) { s.protection.hidden = true; });
             sheet.set_cell(0, 0, Cell{Value::from("a\nb"), FormulaRef(Formula::make("X()")), hidden});
         },
         height(41)},
    };
    for (const RowCase& c : cases) {
        Workbook wb = Workbook::make();
        Style style;
        style.font.size = c.size;
        style.align.wrap = c.wrap;
        const auto id = wb.styles.intern(style);
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.set_cell(0, 0, Cell{c.value, {}, id});
        if (c.setup) c.setup(wb, sheet);
        cmd::auto_row_height(wb, 0, 0);
        const auto& rows = *wb.sheet(0)->rows;
        const auto rec = rows.find(0);
        const std::optional<LineInfo> got = rec == rows.end() ? std::nullopt : std::optional(rec->second);
        // ASSERT and not EXPECT, because the code below dereferences both optionals; a mismatch
        // ends the whole test and skips the remaining cases.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->style, c.expected->style) << c.name;
        EXPECT_EQ(got->custom, c.expected->custom) << c.name;
        ASSERT_EQ(got->size.has_value(), c.expected->size.has_value()) << c.name;
        // A record may exist without a height, as in the case that keeps only the style.
        if (got->size) {
            EXPECT_NEAR(*got->size, *c.expected->size, 1e-4) << c.name;
        }
    }
}

TEST(AutoRowHeight, LeavesSheetsSharedWhenNothingChanges) {
    Workbook wb = Workbook::make();
    // Has to come before the copy: a change made after it would separate the two sheets and defeat
    // the comparison.
    fill(*wb.sheet_mut(0), "A1:C1");
    const Workbook copy = wb;
    cmd::auto_row_height(wb, 0, 0);
    // The workbook has no sheet 5, and the call must simply do nothing.
    cmd::auto_row_height(wb, 5, 0);
    EXPECT_TRUE(wb.sheets[0].ptr_eq(copy.sheets[0]));
}

// Empty text is exactly 0, so no padding is added. At size 72 the single accented letter gives 96,
// which is 72 * 4 / 3, the usual step from points to pixels at 96 dpi.
TEST(ApproxTextWidth, SumsCharacterWidths) {
    EXPECT_NEAR(cmd::format::approx_text_width("Total", true, 11), 36.88f, 0.01f);
    EXPECT_NEAR(cmd::format::approx_text_width("Hello world", false, 11), 75.97f, 0.01f);
    EXPECT_EQ(cmd::format::approx_text_width("", false, 11), 0.0f);
    EXPECT_FLOAT_EQ(cmd::format::approx_text_width("\u00e9", false, 72), 96.0f);
}

}  // namespace
