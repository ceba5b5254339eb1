#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_model/sheet/workbook.h"

// One sheet for the HTML writers, A1:E7: merges over hidden rows, a hidden
// column and styled cells. Row 4 and column E are hidden. A2:B3 is a plain
// merge; C3:D5 has hidden row 4 in its middle; A4:B6 starts on the hidden row,
// so its anchor is A5.
namespace orlith_engine::testing {

inline orlith_model::workbook::Workbook html_fixture() {
    using orlith_core::addr::CellRef;
    using orlith_core::addr::RangeRef;
    using orlith_core::value::CellError;
    using orlith_core::value::Value;
    using orlith_model::style::Color;
    using orlith_model::style::HAlign;
    using orlith_model::style::NumFmt;
    using orlith_model::style::PatternType;
    using orlith_model::style::Style;
    using orlith_model::style::StyleId;

    auto wb = orlith_model::workbook::Workbook::make();
    auto& styles = wb.styles;
    auto& sheet = *wb.sheet_mut(0);
    sheet.name = "P&L <2024>";
    const auto put = [&](std::string_view a1, Value value, StyleId style = 0) {
        const CellRef at = *CellRef::parse(a1);
        sheet.set_cell(at.row, at.col, orlith_model::cell::Cell{std::move(value), {}, style});
    };
    const auto format = [&](const char* code) {
        return styles.derive(0, [code](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr(code)); });
    };

    put("A1", Value::from("Item"), styles.derive(0, [](Style& s) { s.font.bold = true; }));
    // A solid fill with an automatic colour, and a colour without a pattern: no background either way.
    put("B1", Value::from("Qty"), styles.derive(0, [](Style& s) { s.fill.pattern = PatternType::Solid; }));
    put("C1", Value::from("Price"), styles.derive(0, [](Style& s) { s.fill.fg = Color::Rgb(0xFF0000); }));
    put("D1", Value::from("Note"));
    put("E1", Value::from("Hidden col"));
    put("A2", Value::from("Merged"), styles.derive(0, [](Style& s) {
            s.fill.pattern = PatternType::Solid;
            s.fill.fg = Color::Theme(4, -250);
        }));
    put("C2", Value::number(1234.5), styles.derive(format("#,##0.00"), [](Style& s) {
            s.font.color = Color::Rgb(0x1F4E79);
        }));
    put("D2", Value::boolean(true));
    put("E2", Value::from("e2"));
    put("C3", Value::from("Over hidden"));
    put("E3", Value::number(3));
    put("A4", Value::from("Hidden top"));
    put("C4", Value::from("c4"));
    put("E4", Value::from("e4"));
    put("A5", Value::from("Anchor A5"));
    put("E5", Value::number(5));
    put("C6", Value::from("c6"));
    put("D6", Value::from("d6"));
    put("E6", Value::from("e6"));
    put("A7", Value::from("P&L <\"q\">"));
    put("B7", Value::error(CellError::NA), styles.derive(0, [](Style& s) { s.font.color = Color::Theme(12, 0); }));
    put("C7", Value::number(0.5), format("0%"));
    put("D7", Value::from("mid"), styles.derive(0, [](Style& s) {
            s.font.italic = true;
            s.font.bold = true;
            s.align.h = HAlign::Center;
        }));
    put("E7", Value::number(7));

    sheet.merges = {*RangeRef::parse("A2:B3"), *RangeRef::parse("C3:D5"), *RangeRef::parse("A4:B6")};
    sheet.rows.make_mut()[3].hidden = true;
    sheet.cols.make_mut()[4].hidden = true;
    return wb;
}

}  // namespace orlith_engine::testing
