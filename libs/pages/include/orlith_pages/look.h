#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "orlith_pages/cond_look.h"
#include "orlith_model/style/style.h"
#include "orlith_pdf/page.h"

namespace orlith_model::workbook {
class Workbook;
}
namespace orlith_model::sheet {
class Sheet;
}

namespace orlith_pages {

class CellSource;

// How one cell prints: its style with the table's look and the conditional
// look merged in, the conditional look itself, and the one flat fill colour.
struct Look {
    orlith_model::style::Style style;
    std::optional<CfLook> cf;
    std::optional<orlith_pdf::Rgb> fill;
};

// `cf` is the sheet's conditional looks, or null when the sheet has no conditional formats.
Look cell_look(const CellSource& cells, const orlith_model::workbook::Workbook& workbook, std::size_t sheet_index,
               const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col, CondLooks* cf);

// The cell's own style from the style table: stored cell, else row, else
// column; no table look, no conditional formatting.
const orlith_model::style::Style& plain_style(const orlith_model::workbook::Workbook& workbook,
                                              const orlith_model::sheet::Sheet& sheet, std::uint32_t row,
                                              std::uint32_t col) noexcept;

// A differential style laid over a cell's: fill, font colour and underline
// when set, bold, italic and strike added, the four sides whose line is set.
// Diagonals stay.
void merge_differential(orlith_model::style::Style& style, const orlith_model::style::Style& differential) noexcept;

// A fill as one flat colour: none for no pattern or a solid automatic one;
// a shaded pattern blends a quarter foreground (automatic black) with three
// quarters background (automatic white).
std::optional<orlith_model::style::RgbTriple> flat_fill(const orlith_model::workbook::Workbook& workbook,
                                                        const orlith_model::style::Fill& fill) noexcept;

// A colour for print: automatic is black.
orlith_pdf::Rgb ink(const orlith_model::workbook::Workbook& workbook, orlith_model::style::Color color) noexcept;

inline orlith_pdf::Rgb to_pdf(orlith_model::style::RgbTriple c) noexcept { return {c.r, c.g, c.b}; }

}  // namespace orlith_pages
