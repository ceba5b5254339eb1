#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

#include "cmd/format/shown_styles.h"
#include "cmd/format/style_memo.h"
#include "cmd/format/targets.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;
using orlith_model::sheet::Sheet;
using orlith_model::style::StyleId;

// Positions of one cell range formatted one by one; larger ranges are refused.
constexpr std::uint64_t CELL_LIMIT = 4'000'000;
// Cell ranges of more rows than this leave their rows' heights alone.
constexpr std::uint64_t REFIT_ROW_LIMIT = 100'000;

enum class Shape { Columns, Rows, Cells };

// Whole columns first, so the whole sheet restyles its columns.
Shape shape_of(const RangeRef& range) {
    if (range.start.row == 0 && range.end.row == MAX_ROW) return Shape::Columns;
    if (range.start.col == 0 && range.end.col == MAX_COL) return Shape::Rows;
    return Shape::Cells;
}

// A position whose style changes, listed while the store is being read.
struct Restyle {
    std::uint32_t row;
    std::uint32_t col;
    StyleId style;
};

void write_styles(Sheet& sheet, const std::vector<Restyle>& list) {
    for (const Restyle& item : list) sheet.set_style(item.row, item.col, item.style);
}

// Every line gets a record with its changed style, and every cell stored in
// the lines its own changed style; empty positions show the line's format.
void restyle_lines(Ctx& ctx, std::size_t index, Sheet& sheet, const RangeRef& range, bool columns, StyleMemo& memo) {
    LineMap& lines = (columns ? sheet.cols : sheet.rows).make_mut();
    const std::uint32_t first = columns ? range.start.col : range.start.row;
    const std::uint32_t last = columns ? range.end.col : range.end.row;
    auto it = lines.lower_bound(first);
    for (std::uint32_t line = first;; ++line) {
        if (it == lines.end() || it->first != line) it = lines.emplace_hint(it, line, LineInfo{});
        it->second.style = memo(it->second.style.value_or(0));
        ++it;
        if (line == last) break;
    }

    std::vector<Restyle> list;
    std::optional<std::uint32_t> listed_row;
    for (const auto entry : sheet.cells.iter_range(range)) {
        const StyleId style = memo(entry.cell.style);
        if (style != entry.cell.style) list.push_back({entry.pos.row, entry.pos.col, style});
        if (listed_row != entry.pos.row) ctx.rows.emplace_back(index, entry.pos.row);
        listed_row = entry.pos.row;
    }
    write_styles(sheet, list);
}

// Every position of the range, stored or not, by its effective style: the
// stored cells come from one walk of the store, the rest from the row's
// record, else the column's. Positions whose style stays are not written.
orlith_core::Result<void, EngineError> restyle_cells(Ctx& ctx, std::size_t index, Sheet& sheet,
                                                     const RangeRef& range, StyleMemo& memo) {
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if (rows * cols > CELL_LIMIT) return bad("format", "selection too large to format cell by cell");
    if (rows <= REFIT_ROW_LIMIT)
        for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) ctx.rows.emplace_back(index, row);

    std::vector<Restyle> list;
    for_each_shown_style(sheet, range, [&](std::uint32_t row, std::uint32_t col, StyleId old) {
        const StyleId style = memo(old);
        if (style != old) list.push_back({row, col, style});
    });
    write_styles(sheet, list);
    return {};
}

}  // namespace

CommandResult apply_style(Session& session, const json& params, const StyleChange& change) {
    const auto targets = format_targets(session, params);
    if (!targets) return targets.error();
    const std::size_t index = targets->sheet;

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const auto sheet = ctx.sheet_mut(index);
        if (!sheet) return sheet.error();
        StyleMemo memo(ctx.wb.styles, change);
        for (const RangeRef& range : targets->ranges) {
            const Shape shape = shape_of(range);
            if (shape == Shape::Cells) {
                if (auto done = restyle_cells(ctx, index, **sheet, range, memo); !done) return done.error();
            } else {
                restyle_lines(ctx, index, **sheet, range, shape == Shape::Columns, memo);
            }
        }
        return json();
    });
}

orlith_core::Result<orlith_model::style::Style, EngineError> active_style(const Session& session) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::workbook::Workbook& wb = *(*doc)->wb;
    const std::optional<std::size_t> index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const CellRef at = (*doc)->sel.active;
    return wb.styles.get(wb.sheet(*index)->style_id(at.row, at.col));
}

}  // namespace orlith_engine::cmd::format
