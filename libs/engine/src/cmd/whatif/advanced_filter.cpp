#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/case_map.h"
#include "orlith_core/range_overlap.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/criteria.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::workbook::Workbook;

constexpr std::string_view ADVANCED_FILTER_ID = "data.advancedFilter";
constexpr std::uint64_t MAX_LIST_CELLS = 50'000'000;
constexpr std::uint32_t MAX_CRITERIA_COLS = 1'024;
constexpr std::uint32_t MAX_CRITERIA_ROWS = 10'000;

std::uint32_t height(const RangeRef& r) { return r.end.row - r.start.row + 1; }
std::uint32_t width(const RangeRef& r) { return r.end.col - r.start.col + 1; }

// From `start`, so many rows and columns, cut at the sheet's last row and column.
RangeRef area_from(CellRef start, std::uint64_t rows, std::uint64_t cols) {
    const auto last_row = static_cast<std::uint32_t>(std::min<std::uint64_t>(start.row + rows - 1, MAX_ROW));
    const auto last_col = static_cast<std::uint32_t>(std::min<std::uint64_t>(start.col + cols - 1, MAX_COL));
    return RangeRef{start, CellRef{last_row, last_col}};
}

// "range" when given as text, else the current region around the active cell.
orlith_core::Result<SheetRange, EngineError> list_arg(const DocState& doc, const json& params) {
    const Workbook& wb = *doc.wb;
    if (const auto text = str_param(params, "range")) return parse_range(wb, *text, ADVANCED_FILTER_ID);
    const CellRef at = doc.sel.active;
    const auto* sheet = wb.sheet(wb.active_sheet);
    return SheetRange{wb.active_sheet, sheet ? selection::current_region(*sheet, at.row, at.col) : RangeRef{at, at}};
}

// A unique key is the row's texts as a list, so "ab","c" and "a","bc" stay apart.
struct KeyHash {
    std::size_t operator()(const std::vector<std::string>& key) const noexcept {
        std::size_t h = key.size();
        for (const std::string& text : key) h = h * 1'000'003u ^ std::hash<std::string>{}(text);
        return h;
    }
};

// For each data row in order, whether it is selected.
std::vector<bool> select_rows(const Workbook& wb, const SheetRange& list, const Criteria& criteria, bool unique) {
    const RangeRef& r = list.range;
    std::vector<bool> picks;
    picks.reserve(height(r) - 1);
    RowTexts texts(wb, list);
    std::unordered_set<std::vector<std::string>, KeyHash> seen;
    for (std::uint32_t row = r.start.row + 1; row <= r.end.row; ++row) {
        texts.start_row(row);
        bool picked = row_selected(criteria, wb, list, row, texts);
        if (picked && unique) {
            std::vector<std::string> key;
            key.reserve(width(r));
            for (std::uint32_t column = 0; column < width(r); ++column)
                key.push_back(orlith_core::case_map::lower(texts.at(column)));
            picked = seen.insert(std::move(key)).second;
        }
        picks.push_back(picked);
    }
    return picks;
}

CommandResult filter_in_place(Session& session, const SheetRange& list, const std::vector<bool>& picks) {
    const auto matched = static_cast<std::uint64_t>(std::count(picks.begin(), picks.end(), true));
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(list.sheet);
        if (!sheet) return sheet.error();
        auto& rows = sheet.value()->rows.make_mut();
        std::uint32_t row = list.range.start.row + 1;
        for (const bool picked : picks) {
            if (picked) {
                if (const auto found = rows.find(row); found != rows.end()) {
                    found->second.hidden = false;
                    if (found->second == orlith_model::features::LineInfo{}) rows.erase(found);
                }
            } else {
                rows[row].hidden = true;
            }
            ++row;
        }
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    return json{{"hiddenRows", picks.size() - matched}, {"matched", matched}};
}

CommandResult copy_rows(Session& session, const Workbook& wb, const SheetRange& list, const SheetRange& copy_to,
                        const std::vector<bool>& picks) {
    const RangeRef& r = list.range;
    const CellRef start = copy_to.range.start;
    const RangeRef area = area_from(start, height(r), width(r));
    if (copy_to.sheet == list.sheet && overlaps(area, r))
        return EngineError(EngineError::Message{"The extract range can't overlap the list range."});
    std::vector<std::uint32_t> sources{r.start.row};
    for (std::size_t i = 0; i < picks.size(); ++i)
        if (picks[i]) sources.push_back(r.start.row + 1 + static_cast<std::uint32_t>(i));
    const RangeRef written = area_from(start, sources.size(), width(r));
    const auto* from = wb.sheet(list.sheet);

    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(copy_to.sheet);
        if (!sheet) return sheet.error();
        auto* to = sheet.value();
        // Cells cleared below the written rows changed too.
        for (const auto& [at, cell] : to->take_cells(area))
            if (at.row > written.end.row) ctx.changed.emplace_back(copy_to.sheet, at);
        ctx.changed.reserve(ctx.changed.size() + std::size_t{height(written)} * width(written));
        for (std::uint32_t k = 0; k < height(written); ++k) {
            for (std::uint32_t j = 0; j < width(written); ++j) {
                const CellRef at{start.row + k, start.col + j};
                const std::uint32_t col = r.start.col + j;
                if (from)
                    to->set_cell(at.row, at.col,
                                 orlith_model::cell::Cell{from->value(sources[k], col), {},
                                                          from->style_id(sources[k], col)});
                ctx.changed.emplace_back(copy_to.sheet, at);
            }
        }
        return {};
    });
    if (!done) return done.error();
    return json{{"matched", sources.size() - 1}, {"range", written.a1()}};
}

}  // namespace

CommandResult advanced_filter(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    // Held so that the rows are read from the workbook as it was before the edit.
    const WorkbookHandle book = doc.value()->wb;
    const Workbook& wb = *book;
    const auto list = list_arg(*doc.value(), params);
    if (!list) return list.error();
    const auto criteria_range = range_arg(session, params, "criteria", ADVANCED_FILTER_ID);
    if (!criteria_range) return criteria_range.error();
    if (std::uint64_t{height(list->range)} * width(list->range) > MAX_LIST_CELLS)
        return bad(ADVANCED_FILTER_ID, "the list range is too large");
    if (width(criteria_range->range) > MAX_CRITERIA_COLS || height(criteria_range->range) > MAX_CRITERIA_ROWS)
        return bad(ADVANCED_FILTER_ID, "the criteria range is too large");
    std::optional<SheetRange> copy_to;
    if (const auto text = str_param(params, "copyTo")) {
        auto parsed = parse_range(wb, *text, ADVANCED_FILTER_ID);
        if (!parsed) return parsed.error();
        copy_to = *parsed;
    }

    const std::vector<std::string> labels = labels_of(wb, *list);
    const auto criteria = compile_criteria(wb, labels, *criteria_range);
    if (!criteria) return criteria.error();
    const bool unique = bool_param(params, "unique") == true;
    const std::vector<bool> picks = select_rows(wb, *list, *criteria, unique);
    if (copy_to) return copy_rows(session, wb, *list, *copy_to, picks);
    return filter_in_place(session, *list, picks);
}

}  // namespace orlith_engine::cmd::whatif
