/*
 * Finds the one rectangle of cells that a set of chart series draws on, and tells whether the
 * series run along rows. series_block reads the values, categories and name of each series through
 * sheet_area and widens a shared block by each reference. A text that is not a reference to one
 * sheet, or that lies on a different sheet from the first, makes the whole result empty.
 */
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::cmd::insert {
namespace {

using orlith_core::addr::RangeRef;
using orlith_formula::ast::Expr;
using orlith_formula::ast::SheetSel;

// A reference to one named sheet: its sheet and rectangle.
struct SheetArea {
    std::string sheet;
    RangeRef area;
};

std::optional<SheetArea> sheet_area(const std::string& text) {
    const auto parsed = orlith_formula::parser::parse_syntax(text);
    if (!parsed || !parsed->is(Expr::Kind::Ref)) return std::nullopt;
    const auto& ref = parsed->as_ref();
    if (ref.sheet.kind() != SheetSel::One) return std::nullopt;
    return SheetArea{std::string(ref.sheet.first()), ref.range()};
}

// A single cell is not a row here: B2:E2 passes, while B2:B2 and B2:B5 do not.
bool one_row_wide(const RangeRef& area) { return area.start.row == area.end.row && area.end.col > area.start.col; }

}  // namespace

std::optional<std::pair<std::string, bool>> series_block(std::span<const orlith_model::features::Series> series) {
    if (series.empty()) return std::nullopt;
    std::optional<SheetArea> block;
    // Widens the block by a reference to the block's sheet; gives the reference's area.
    const auto take = [&](const std::string& text) -> std::optional<RangeRef> {
        auto found = sheet_area(text);
        if (!found) return std::nullopt;
        if (!block) {
            // The first reference sets both the sheet and the starting rectangle; all later ones
            // are measured against it.
            block = found;
            return found->area;
        }
        if (!orlith_core::utf8::eq_ignore_ascii_case(found->sheet, block->sheet)) return std::nullopt;
        RangeRef& b = block->area;
        // The block is a bounding box: values B2:B5, categories A2:A5 and the name B1 give A1:B5.
        // It therefore takes in A1, which no series mentions.
        b.start.row = std::min(b.start.row, found->area.start.row);
        b.start.col = std::min(b.start.col, found->area.start.col);
        b.end.row = std::max(b.end.row, found->area.end.row);
        b.end.col = std::max(b.end.col, found->area.end.col);
        return found->area;
    };
    bool by_rows = true;
    for (const auto& s : series) {
        const auto values = take(s.values);
        if (!values) return std::nullopt;
        if (s.categories && !take(*s.categories)) return std::nullopt;
        if (s.name && !take(*s.name)) return std::nullopt;
        // One series that is a column or a single cell makes the answer false for the whole block.
        by_rows = by_rows && one_row_wide(*values);
    }
    // The block is set by now, because the list was not empty and the first `take` succeeded. The
    // sheet name is quoted so that the text can be read as a reference again.
    return std::pair{orlith_formula::printer::quote_sheet(block->sheet) + "!" + block->area.a1(), by_rows};
}

}  // namespace orlith_engine::cmd::insert
