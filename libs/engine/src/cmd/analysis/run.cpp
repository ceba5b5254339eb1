/*
 * Dispatches an analysis command to its tool and writes the grid the tool builds into the
 * workbook. A call without a tool name asks for the dialog and returns the list of tools.
 * Otherwise the tool builds its whole grid first, then the destination is resolved, checked for
 * size and existing data, and filled inside one edit transaction. The reply names the sheet and
 * range that were written.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/analysis.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::analysis {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;

namespace {

constexpr std::uint64_t MAX_REPORT_CELLS = 4'000'000;
constexpr std::string_view PERCENT_FORMAT = "0.00%";

// Order here is the order of the listed tools. A new entry also needs the array size raised.
constexpr std::array<Tool, 13> TOOLS{{
    {"anovaSingle", "Anova: Single Factor", anova_single},
    {"correlation", "Correlation", correlation_matrix},
    {"covariance", "Covariance", covariance_matrix},
    {"descriptive", "Descriptive Statistics", descriptive},
    {"exponentialSmoothing", "Exponential Smoothing", exponential_smoothing},
    {"fTest", "F-Test Two-Sample for Variances", f_test},
    {"histogram", "Histogram", histogram},
    {"movingAverage", "Moving Average", moving_average},
    {"rankPercentile", "Rank and Percentile", rank_percentile},
    {"regression", "Regression", regression},
    {"tTestPaired", "t-Test: Paired Two Sample for Means", t_test_paired},
    {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances", t_test_equal},
    {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances", t_test_unequal},
}};

json tool_list() {
    json list = json::array();
    for (const Tool& tool : TOOLS) list.push_back(json{{"id", tool.id}, {"label", tool.label}});
    return json{{"tools", std::move(list)}};
}

// Where the report goes: a new sheet appended under `new_sheet`, or an existing
// one.
struct Placement {
    // Set just for a new sheet; `sheet` is then the index that sheet will get once it is appended.
    std::optional<std::string> new_sheet;
    std::size_t sheet = 0;
    CellRef anchor;
};

// Settles where the report goes without changing the workbook, so a refusal here leaves nothing to
// undo.
Read<Placement> destination(const Workbook& wb, const json& params) {
    std::optional<bool> to_new_sheet;
    if (const auto choice = str_param(params, "outputTo")) {
        // Case is ignored, and an unrecognised choice leaves the decision open, as if none had
        // been given.
        const std::string lower = orlith_core::utf8::ascii_lowercase(*choice);
        if (lower == "newsheet") to_new_sheet = true;
        if (lower == "range") to_new_sheet = false;
    }
    const std::optional<std::string> output = text(params);
    // An empty optional does not equal false, so this applies only when a range was asked for
    // outright.
    if (to_new_sheet == false && !output) return bad(ANALYSIS_ID, "missing `output` (the output range)");
    // With no usable choice, the presence of an output range decides.
    if (!to_new_sheet) to_new_sheet = !output;

    if (*to_new_sheet) {
        if (wb.protected_structure) return user_message(std::string(sheet::STRUCTURE_PROTECTED));
        const auto given = str_param(params, "newSheet");
        const std::string_view trimmed = given ? orlith_core::utf8::trim(*given) : std::string_view();
        std::string name = trimmed.empty() ? wb.next_sheet_name() : std::string(trimmed);
        if (const auto checked = wb.check_sheet_name(name); !checked) return user_message(checked.error());
        // The current sheet count is the index the appended sheet takes, so no sheet may be added
        // between this and the write.
        return Placement{std::move(name), wb.sheets.size(), CellRef{0, 0}};
    }
    const auto range = whatif::parse_range(wb, *output, ANALYSIS_ID);
    if (!range) return range.error();
    // Just the top left corner counts; the report's own size decides how far it extends.
    return Placement{std::nullopt, range->sheet, range->range.start};
}

bool before(const CellRef& a, const CellRef& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }

// Writes the report's cells from the anchor, clearing the collected cells it
// does not write; every written cell keeps the destination's style, a percent
// cell with "0.00%" derived from it. Gives the index of a sheet it added.
Read<std::optional<std::size_t>> write_cells(Session& session, const Placement& place,
                                             const std::vector<GridCell>& cells, const Grid& grid,
                                             const std::vector<CellRef>& collected) {
    return edit_txn(session, [&](Ctx& ctx) -> Read<std::optional<std::size_t>> {
        std::optional<std::size_t> added;
        // The sheet must be appended before `sheet_mut`, because the placement already refers to
        // its index.
        if (place.new_sheet) {
            ctx.wb.sheets.emplace_back(Sheet::make(*place.new_sheet));
            ctx.recalc_all = true;
            added = ctx.wb.sheets.size() - 1;
        }
        auto target = ctx.sheet_mut(place.sheet);
        if (!target) return target.error();
        Sheet& sheet = *target.value();
        const auto at = [&](std::uint32_t row, std::uint32_t col) {
            return CellRef{place.anchor.row + row, place.anchor.col + col};
        };

        std::vector<std::pair<CellRef, StyleId>> percent;
        // Percent styles are derived before any cell is written, from the style each cell has at
        // that moment, so its other formatting carries over.
        for (const auto& [row, col] : grid.percent) {
            const CellRef cell = at(row, col);
            const StyleId style = ctx.wb.styles.derive(sheet.style_id(cell.row, cell.col), [](auto& s) {
                s.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(PERCENT_FORMAT));
            });
            percent.emplace_back(cell, style);
        }
        // The binary search in the write loop below relies on this order.
        std::sort(percent.begin(), percent.end(),
                  [](const auto& a, const auto& b) { return before(a.first, b.first); });

        ctx.changed.reserve(cells.size() + collected.size());
        std::size_t written = 0;
        // Walks both lists together, which needs each in row then column order. `written` never
        // moves back, so the pass is linear. Say the report writes A1 and C1 while A1 and B1 were
        // occupied: A1 is skipped here and overwritten later, and B1 is emptied.
        for (const CellRef cell : collected) {
            while (written < cells.size() && before(at(cells[written].row, cells[written].col), cell)) ++written;
            if (written < cells.size() && at(cells[written].row, cells[written].col) == cell) continue;
            const auto* stored = sheet.cells.get(cell.row, cell.col);
            if (!stored) continue;  // the anchor of a spill reaching in
            // Empties the cell but keeps its style.
            sheet.set_cell(cell.row, cell.col, orlith_model::cell::Cell{{}, {}, stored->style});
            ctx.changed.emplace_back(place.sheet, cell);
        }
        for (const GridCell& entry : cells) {
            const CellRef cell = at(entry.row, entry.col);
            // Finds the first percent cell not before this one; it counts only if it is the very
            // same cell.
            const auto styled = std::lower_bound(percent.begin(), percent.end(), cell,
                                                 [](const auto& p, const CellRef& c) { return before(p.first, c); });
            if (styled != percent.end() && styled->first == cell)
                sheet.set_cell(cell.row, cell.col, orlith_model::cell::Cell{entry.value, {}, styled->second});
            else
                sheet.set_value(cell.row, cell.col, entry.value);
            ctx.changed.emplace_back(place.sheet, cell);
        }
        return added;
    });
}

}  // namespace

// Lists the cells with content inside the rectangle. Spills are looked at only when there are
// none, so an empty result means that neither content nor a spill is in the way.
std::vector<CellRef> occupied(const Sheet& sheet, const RangeRef& rect) {
    std::vector<CellRef> found;
    for (const auto entry : sheet.cells.iter_range(rect))
        if (entry.cell.has_content()) found.push_back(entry.pos);
    if (!found.empty()) return found;
    for (const auto& [anchor, spill] : *sheet.spill_ranges) {
        // Two rectangles with inclusive ends meet when neither lies wholly above, below, left or
        // right of the other.
        const bool meets = spill.start.row <= rect.end.row && spill.end.row >= rect.start.row &&
                           spill.start.col <= rect.end.col && spill.end.col >= rect.start.col;
        // The corner merely marks the area as taken. It may have no stored cell, a case
        // `write_cells` allows for.
        if (meets) return {rect.start};
    }
    return found;
}

std::span<const Tool> tools() { return TOOLS; }

// Reduces a name to lower case ASCII letters and digits, so "Moving Average" and "movingAverage"
// both become "movingaverage".
std::string norm(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const char lower = orlith_core::utf8::ascii_lower(c);
        if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9')) out.push_back(lower);
    }
    return out;
}

// Matches an id or a label in normalised form and gives null when nothing fits. The pointer is
// into the constant table, so it stays valid.
const Tool* find_tool(std::string_view text) {
    const std::string wanted = norm(text);
    for (const Tool& tool : TOOLS)
        if (norm(tool.id) == wanted || norm(tool.label) == wanted) return &tool;
    return nullptr;
}

Read<json> write_report(Session& session, const json& params, std::string_view tool, Grid grid) {
    const std::uint64_t height = grid.height();
    const std::uint64_t width = grid.width();
    // Each side is checked before the product, which then stays at or below 4,000,000 squared and
    // can't overflow 64 bits.
    if (height > MAX_REPORT_CELLS || width > MAX_REPORT_CELLS || height * width > MAX_REPORT_CELLS)
        return bad(ANALYSIS_ID, "the report is too large");
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    const auto place = destination(wb, params);
    if (!place) return place.error();

    const CellRef anchor = place->anchor;
    // `height` and `width` are 64-bit, so these sums don't wrap near the sheet's edge. An anchor
    // at row 9 with height 18 ends at row 26, counted from 0.
    if (anchor.row + height - 1 > orlith_core::addr::MAX_ROW || anchor.col + width - 1 > orlith_core::addr::MAX_COL)
        return user_message(
            "The report doesn't fit on the sheet below and right "
            "of the output cell.");
    const RangeRef rect{anchor, CellRef{static_cast<std::uint32_t>(anchor.row + height - 1),
                                        static_cast<std::uint32_t>(anchor.col + width - 1)}};
    std::vector<CellRef> collected;
    // A new sheet has nothing to replace, so only an existing one is searched.
    if (const Sheet* sheet = place->new_sheet ? nullptr : wb.sheet(place->sheet)) collected = occupied(*sheet, rect);
    if (!collected.empty() && !flag(params, "overwrite"))
        return user_message("The output range " + rect.a1() +
                            " already holds data; pass overwrite: true to replace it.");

    // The cells must come out in row then column order for the merge in `write_cells`.
    const std::vector<GridCell> cells = grid.finish();
    const auto added = write_cells(session, *place, cells, grid, collected);
    if (!added) return added.error();
    // Switches to the added sheet after the transaction has succeeded; a report on an existing
    // sheet leaves the active one alone.
    if (*added) session.active_doc()->wb_switch_sheet(**added);
    // Looked up after the write, since a new sheet doesn't exist before it.
    const Sheet* target = session.active_doc()->wb->sheet(place->sheet);
    return json{{"cols", width},
                {"range", rect.a1()},
                {"rows", height},
                {"sheet", target ? target->name : std::string()},
                {"tool", tool}};
}

// Entry point of the command. Errors from the tool return before `write_report` runs, so a failed
// analysis writes no report cells.
orlith_core::Result<json, EngineError> run(Session& session, const json& params) {
    const auto given = str_param(params, "tool");
    const std::string_view wanted = given ? orlith_core::utf8::trim(*given) : std::string_view();
    if (wanted.empty()) {
        // A missing or blank tool name is not an error: it queues the dialog request and answers
        // with the tools to choose from.
        session.requests.emplace_back(UiRequest::OpenDialog{"analysisToolPak", json::object()});
        return tool_list();
    }
    const Tool* tool = find_tool(wanted);
    if (!tool) return bad(ANALYSIS_ID, "unknown tool " + backquoted(wanted));
    auto grid = tool->build(session, params);
    if (!grid) return grid.error();
    // Passes the table's id, not the caller's spelling, so the reply names the tool the same way
    // however it was asked for.
    return write_report(session, params, tool->id, std::move(grid).value());
}

}  // namespace orlith_engine::cmd::analysis
