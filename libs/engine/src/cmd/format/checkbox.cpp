/*
 * Turns cells into checkboxes and flips them. A checkbox is an ordinary cell marked by the number
 * format CHECKBOX_FORMAT, and its state is the cell's boolean value. Creation goes range by range:
 * collect the shown styles, map each to its checkbox version, then write the cells. Toggling works
 * from a list of cells made beforehand and skips whatever lacks the format or holds a formula or
 * another kind of value. Both commands record their changed cells in the transaction.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

#include "cmd/format/shown_styles.h"
#include "cmd/format/style_memo.h"
#include "orlith_core/range_overlap.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::style::Style;
using orlith_model::style::StyleId;

// Cells one range may hold for either command: larger ones are refused by
// "insert.checkbox" and cut short by "cell.toggleCheckbox".
constexpr std::uint64_t RANGE_LIMIT = 100'000;

// Replaces the cell's number format and horizontal alignment; the rest of the style, such as font
// and fill, stays.
void make_checkbox(Style& style) {
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(CHECKBOX_FORMAT));
    style.align.h = orlith_model::style::HAlign::Center;
}

// The transaction takes each changed cell once; overlapping ranges list some twice.
void drop_repeats(std::vector<std::pair<std::size_t, CellRef>>& changed) {
    // std::unique only drops neighbours that are equal, so the sort must come first.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
}

struct CheckboxRestyle {
    CellRef at;
    StyleId style;
};

// Every position of the range gets its checkbox style and a stored cell; one
// without a value or formula becomes FALSE.
void write_checkboxes(Ctx& ctx, std::size_t index, Sheet& sheet, const RangeRef& range, format::StyleMemo& memo) {
    // Styles are gathered first and written in the second loop, so the sheet is not changed while
    // for_each_shown_style walks it.
    std::vector<CheckboxRestyle> list;
    list.reserve(static_cast<std::size_t>(cell_count(range)));
    format::for_each_shown_style(sheet, range, [&](std::uint32_t row, std::uint32_t col, StyleId shown) {
        list.push_back({CellRef{row, col}, memo(shown)});
    });
    for (const CheckboxRestyle& item : list) {
        const Cell* stored = sheet.cells.get(item.at.row, item.at.col);
        // A cell with content only changes style, so a picture in it stays.
        if (stored && stored->has_content())
            sheet.set_style(item.at.row, item.at.col, item.style);
        else
            sheet.set_cell(item.at.row, item.at.col, Cell{Value::boolean(false), {}, item.style});
        ctx.changed.emplace_back(index, item.at);
    }
}

// The cells toggled: "cell" alone, else the selection's ranges, each cut to its first cells.
orlith_core::Result<std::vector<CellRef>, EngineError> toggled_cells(const Session& session, const json& params,
                                                                      std::size_t sheet) {
    const auto named = cell_param_on(session, params, "cell", sheet);
    if (!named) return named.error();
    // A named cell need not be inside the selection, and the limit below does not concern it.
    if (*named) return std::vector<CellRef>{**named};
    const auto doc = session.doc();
    if (!doc) return doc.error();
    std::vector<CellRef> cells;
    for (const RangeRef& range : (*doc)->sel.ranges) {
        std::uint64_t taken = 0;
        for (const CellRef at : range.iter()) {
            // Stops after exactly RANGE_LIMIT cells of this range; the count starts again for the
            // next range.
            if (taken++ == RANGE_LIMIT) break;
            cells.push_back(at);
        }
    }
    return cells;
}

}  // namespace

bool is_checkbox_cell(const orlith_model::workbook::Workbook& book, std::size_t sheet, std::uint32_t row,
                      std::uint32_t col) {
    const orlith_model::sheet::Sheet* shown = book.sheet(sheet);
    // Only the style decides; the value is not looked at, and a missing sheet gives false.
    return shown != nullptr && book.styles.get(shown->style_id(row, col)).num_fmt.code() == CHECKBOX_FORMAT;
}

CommandResult checkbox(Session& session, const json& params) {
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const format::StyleChange change = make_checkbox;
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        format::StyleMemo memo(ctx.wb.styles, change);
        for (const RangeRef& range : *ranges) {
            // The limit applies to each range by itself, not to their sum, and is checked before
            // the range's cells are collected.
            if (cell_count(range) > RANGE_LIMIT) return bad("insert.checkbox", "range too large");
            write_checkboxes(ctx, *index, **sheet, range, memo);
        }
        // One range lists each position once, so sorting is needed only when there are several.
        if (ranges->size() > 1) drop_repeats(ctx.changed);
        return json();
    });
}

CommandResult toggle_checkbox(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const auto cells = toggled_cells(session, params, *index);
    if (!cells) return cells.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        for (const CellRef at : *cells) {
            // A selection may mix checkboxes with other cells; the others are passed over without
            // an error.
            if (!is_checkbox_cell(ctx.wb, *index, at.row, at.col)) continue;
            Cell* stored = (*sheet)->cells.get_mut(at.row, at.col);
            // A formula cell is left alone, since its value comes from the formula.
            if (!stored || stored->formula) continue;
            // An empty value counts as unticked, so toggling it gives TRUE; numbers and text fall
            // to the last branch and are not recorded as changed.
            if (stored->value.is_empty())
                stored->value = Value::boolean(true);
            else if (stored->value.is_bool())
                stored->value = Value::boolean(!stored->value.as_bool());
            else
                continue;
            ctx.changed.emplace_back(*index, at);
        }
        drop_repeats(ctx.changed);
        return json();
    });
}

}  // namespace orlith_engine::cmd::format
