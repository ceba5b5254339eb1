#pragma once

#include <optional>
#include <string>

#include "orlith_core/value.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/style.h"
#include "orlith_numfmt/render.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::grid {

// The text a cell shows before it is fitted to its width.
struct ShownText {
    std::string text;
    std::optional<gui::Rgba> color;  // from the number format
    bool numeric = false;            // laid out like a number
    std::optional<orlith_numfmt::render::Fill> fill;
    bool formula = false;  // formula text, laid out as plain text whatever the value
};


// The cell whose text is shown; `style` is its effective style.
struct CellValue {
    const orlith_model::workbook::Workbook& book;
    std::size_t sheet_index = 0;
    const orlith_model::sheet::Sheet& sheet;
    orlith_core::addr::CellRef cell;
    const orlith_core::value::Value& value;
    const orlith_model::style::Style& style;
};

// More marks than any cell on a screen can show.
inline constexpr std::size_t MAX_MARKS = 4096;

// The formula when formulas are shown, else the value through the cell's
// number format; General numbers get at most `general_chars` characters (and
// never more than 11), or that many "#" marks when they cannot be written so short.
ShownText shown_text(const CellValue& cell, std::size_t general_chars);

}  // namespace orlith_ui::grid
