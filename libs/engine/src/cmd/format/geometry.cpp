/*
 * Sets, fits, hides and shows the rows and columns of the active sheet. line_targets turns a
 * "rows" or "cols" text, or else the selection, into line spans, and the commands edit the line
 * records of such spans inside a transaction. Sizes are in pixels, and setting a line's size to 0
 * also hides it. Column widths are measured here from the shown text, while row fitting only
 * resets the records and lists the rows in the transaction. Setting and hiding create missing
 * records; showing and row fitting touch existing ones only.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_model/features/rich_text_lines.h"

#include "cmd/format/text_lines.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr double MAX_ROW_HEIGHT = 546.0;  // 409 points
constexpr double MAX_COL_WIDTH = 1800.0;
constexpr float MIN_FIT_WIDTH = 8.0f;
constexpr float MAX_FIT_WIDTH = 1785.0f;
// Added to the first line of a span, so one span fits at most 100,001 rows or, with the next
// constant, 16,384 columns.
constexpr std::uint64_t FIT_ROWS_AFTER_FIRST = 100'000;
constexpr std::uint64_t FIT_COLS_AFTER_FIRST = 16'383;
constexpr float FILTER_BUTTON = 16.666666f;

LineMap& line_map(Sheet& sheet, bool rows) { return (rows ? sheet.rows : sheet.cols).make_mut(); }

std::size_t active_index(const Ctx& ctx) { return static_cast<std::size_t>(ctx.wb.active_sheet); }

// Every line of the span gets a record (created in place where missing) and `set`.
template <typename Set>
void each_line_record(LineMap& lines, const LineSpan& span, Set&& set) {
    if (span.last < span.first) return;
    // The iterator stays on the first record at or after the current line, so the walk needs one
    // search. With records 3 and 5 and a span of 3 to 5, it uses 3, inserts 4 before 5, and uses
    // 5.
    auto it = lines.lower_bound(span.first);
    for (std::uint64_t line = span.first; line <= span.last; ++line) {
        const auto key = static_cast<std::uint32_t>(line);
        if (it == lines.end() || it->first != key) it = lines.emplace_hint(it, key, LineInfo{});
        set(it->second);
        ++it;
    }
}

// Only the records already in the span: a sheet with few records is not
// walked line by line.
template <typename Set>
void each_existing_record(LineMap& lines, std::uint64_t first, std::uint64_t last, Set&& set) {
    if (last < first) return;
    // Capping the start at UINT32_MAX keeps the cast from wrapping round to a low line; the end is
    // compared in 64 bits, so hide may pass one line past the last.
    for (auto it = lines.lower_bound(static_cast<std::uint32_t>(std::min<std::uint64_t>(first, UINT32_MAX)));
         it != lines.end() && it->first <= last; ++it)
        set(it->second);
}

// A selection range from outside the parameters may have its corners in any order.
LineSpan selection_span(const RangeRef& range, bool rows) {
    const std::uint32_t a = rows ? range.start.row : range.start.col;
    const std::uint32_t b = rows ? range.end.row : range.end.col;
    const std::uint32_t limit = rows ? MAX_ROW : MAX_COL;
    // Corners are sorted and cut to the grid, so columns 5 and 2 give the span 2 to 5.
    return {std::min({a, b, limit}), std::min(std::max(a, b), limit)};
}

// A width in characters as pixels: narrow widths scale by 12, others by 7 plus padding.
double chars_to_pixels(double chars) {
    if (chars <= 0.0) return 0.0;
    // 8 characters give 7 * 8 + 5 = 61 pixels and half a character gives 6; both formulas meet at
    // one character with 12.
    return std::round(chars < 1.0 ? 12.0 * chars : 7.0 * chars + 5.0);
}

// Runs one edit step on the active sheet; the reply is null.
template <typename Step>
CommandResult on_active_sheet(Session& session, bool recalc, Step&& step) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const auto sheet = ctx.sheet_mut(active_index(ctx));
        if (!sheet) return sheet.error();
        step(**sheet);
        ctx.recalc_all = recalc;
        return json();
    });
}

// --- Column autofit ---

// Row intervals of the multi-cell merged areas over each measured column,
// disjoint and sorted, so a cell's test is one binary search.
class MergeIndex {
public:
    // Needs first <= last, since by_col_ gets one interval list per column of the span; area
    // columns outside the span are cut away.
    MergeIndex(const Sheet& sheet, std::uint32_t first, std::uint32_t last) : first_(first), by_col_(last - first + 1) {
        for (const RangeRef& merge : sheet.merges) {
            const std::uint32_t top = std::min(merge.start.row, merge.end.row);
            const std::uint32_t bottom = std::max(merge.start.row, merge.end.row);
            const std::uint32_t left = std::max(std::min(merge.start.col, merge.end.col), first);
            const std::uint32_t right = std::min(std::max(merge.start.col, merge.end.col), last);
            // Compares the area's own columns, not the clipped ones: a wide area of which one
            // column lies in the span still counts.
            if (top == bottom && merge.start.col == merge.end.col) continue;  // one cell is no merge
            for (std::uint64_t col = left; col <= right; ++col) by_col_[col - first].emplace_back(top, bottom);
        }
        for (auto& intervals : by_col_) coalesce(intervals);
    }

    bool covers(std::uint32_t row, std::uint32_t col) const {
        const auto& intervals = by_col_[col - first_];
        // Finds the first interval that starts after the row; the one before it is the only
        // candidate because the intervals are disjoint. With 2-5 and 9-9, row 4 lands on 2-5 and
        // is covered, while row 7 lands there too but lies past its end.
        auto it = std::upper_bound(intervals.begin(), intervals.end(), row,
                                   [](std::uint32_t r, const auto& interval) { return r < interval.first; });
        return it != intervals.begin() && std::prev(it)->second >= row;
    }

private:
    // Areas of a hand-edited document may overlap.
    static void coalesce(std::vector<std::pair<std::uint32_t, std::uint32_t>>& intervals) {
        // Sorted by start, so an interval can only overlap the last one kept: 2-5 and 4-9 merge
        // into 2-9. The result is written over the front of the same vector, where out never
        // overtakes the reading position.
        std::sort(intervals.begin(), intervals.end());
        std::size_t out = 0;
        for (const auto& interval : intervals) {
            if (out > 0 && interval.first <= intervals[out - 1].second) {
                intervals[out - 1].second = std::max(intervals[out - 1].second, interval.second);
            } else {
                intervals[out++] = interval;
            }
        }
        intervals.resize(out);
    }

    std::uint32_t first_;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> by_col_;
};

bool in_header_row(const RangeRef& range, std::uint32_t row, std::uint32_t col) {
    // Takes start as the top left corner, so the range must have its corners in order.
    return row == range.start.row && col >= range.start.col && col <= range.end.col;
}

// The room a filter button takes in a header cell, wider on screen when zoomed out.
float filter_button(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    bool header = sheet.autofilter && in_header_row(sheet.autofilter->range, row, col);
    for (const auto& table : sheet.tables)
        header = header || (table.header_row && table.filter_button && in_header_row(table.range, row, col));
    if (!header) return 0.0f;
    // At 50 percent zoom the button takes 33.3 instead of 16.7. Zoom above 100 percent changes
    // nothing, and anything under 10 percent counts as 10, which also avoids dividing by zero.
    return FILTER_BUTTON / std::min(1.0f, std::max(0.1f, static_cast<float>(sheet.zoom) / 100.0f));
}

// The widest line of a text with runs, each run measured in its own font.
float widest_with_runs(std::string_view text, const std::vector<orlith_model::features::TextRun>& runs,
                       const orlith_model::style::Font& cell) {
    std::vector<orlith_model::style::Font> fonts;
    for (const auto& run : runs) fonts.push_back(orlith_model::features::run_font(run, cell));
    float widest = 0.0f;
    const auto lines = orlith_model::features::lay_out_runs(
        text, runs, fonts, 0, [](std::string_view piece, const orlith_model::style::Font& font) {
            return approx_text_width(piece, font.bold, font.size);
        });
    for (const auto& line : lines) widest = std::max(widest, line.width);
    return widest;
}

// The widest line of the cell's shown text with its padding, indent and
// filter button; 0 for an empty text.
float candidate_width(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col,
                      orlith_model::style::StyleId style_id) {
    const auto& style = wb.styles.get(style_id);
    const std::string text = display::cell_text(wb, sheet, row, col);
    const float button = filter_button(sheet, row, col);
    // Runs are used only when a lookup finds them for the text being shown; otherwise the cell's
    // own font measures the whole text.
    if (wb.rich_texts)
        if (const auto* runs = wb.rich_texts->find_shown(sheet.value(row, col), text))
            return static_cast<float>(style.align.indent) * 9.0f + (widest_with_runs(text, *runs, style.font) + 6.0f) +
                   button;
    float widest = 0.0f;
    for_each_line(text, [&](std::string_view line) {
        const float candidate = static_cast<float>(style.align.indent) * 9.0f +
                                (approx_text_width(line, style.font.bold, style.font.size) + 6.0f) + button;
        if (candidate > widest) widest = candidate;  // NaN never wins
    });
    return widest;
}

// (column, width) of every measured column with a counted cell, in span order.
std::vector<std::pair<std::uint32_t, float>> measure_columns(const Workbook& wb, const Sheet& sheet,
                                                             const std::vector<LineSpan>& spans) {
    std::vector<std::pair<std::uint32_t, float>> widths;
    const auto used = sheet.used_range();
    if (!used) return widths;
    for (const LineSpan& span : spans) {
        if (span.last < span.first) continue;
        const auto last = static_cast<std::uint32_t>(
            std::min<std::uint64_t>({span.last, std::uint64_t{span.first} + FIT_COLS_AFTER_FIRST, MAX_COL}));
        // A span that begins beyond MAX_COL ends up with last below first, which MergeIndex could
        // not size.
        if (span.first > last) continue;
        const MergeIndex merges(sheet, span.first, last);
        std::vector<float> widest(last - span.first + 1, 0.0f);
        // One row-major walk over the stored cells of every measured column.
        const RangeRef area{{used->start.row, span.first}, {used->end.row, last}};
        for (const auto entry : sheet.cells.iter_range(area)) {
            // Every cell of a merged area is left out, its first cell included, so a wide merged
            // title does not stretch one column.
            if (merges.covers(entry.pos.row, entry.pos.col)) continue;
            float& m = widest[entry.pos.col - span.first];
            m = std::max(m, candidate_width(wb, sheet, entry.pos.row, entry.pos.col, entry.cell.style));
        }
        // Columns that stayed at 0 had nothing to fit and are left out, so autofit keeps their
        // present width. The rest are held between 8 and 1785.
        for (std::uint32_t i = 0; i < widest.size(); ++i)
            if (widest[i] > 0.0f) widths.emplace_back(span.first + i, std::clamp(widest[i], MIN_FIT_WIDTH, MAX_FIT_WIDTH));
    }
    return widths;
}

}  // namespace

orlith_core::Result<std::vector<LineSpan>, EngineError> line_targets(const Session& session, const json& params,
                                                                     bool rows) {
    const std::string_view key = rows ? "rows" : "cols";
    std::vector<LineSpan> spans;
    // Text in the parameters wins over the selection. It is split at commas, and one bad piece
    // fails the whole call.
    if (const auto text = str_param(params, key)) {
        std::string_view rest = *text;
        for (;;) {
            const std::size_t comma = rest.find(',');
            const std::string_view piece = rest.substr(0, comma);
            const auto range = RangeRef::parse(piece);
            if (!range) return bad(key, "not a range: " + std::string(piece));
            spans.push_back(rows ? LineSpan{range->start.row, range->end.row}
                                 : LineSpan{range->start.col, range->end.col});
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        return spans;
    }
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    for (const RangeRef& range : doc->sel.ranges) spans.push_back(selection_span(range, rows));
    return spans;
}

CommandResult row_height(Session& session, const json& params) {
    const auto height = f64_param(params, "height");
    if (!height) return bad("home.rowHeight", "missing `height`");
    // The negated test also refuses NaN. The height is in pixels although the message speaks of
    // points: 409 points are about 545.3 pixels at 96 per inch.
    if (!(*height >= 0.0 && *height <= MAX_ROW_HEIGHT))
        return EngineError(EngineError::Message{"Row height must be between 0 and 409 points."});
    const auto spans = line_targets(session, params, true);
    if (!spans) return spans.error();
    const auto size = static_cast<float>(*height);
    return on_active_sheet(session, true, [&](Sheet& sheet) {
        LineMap& lines = line_map(sheet, true);
        for (const LineSpan& span : *spans)
            each_line_record(lines, span, [&](LineInfo& line) {
                line.size = size;
                // A height of 0 hides the rows and any other height shows them again; custom marks
                // the height as set explicitly, and autofit_rows clears it.
                line.hidden = size == 0.0f;
                line.custom = true;
            });
    });
}

CommandResult col_width(Session& session, const json& params) {
    double width = 0.0;
    // Pixels win when both parameters are present. 255 characters convert to 1790 pixels, inside
    // the limit of 1800.
    if (const auto pixels = f64_param(params, "width")) {
        width = *pixels;
    } else if (const auto chars = f64_param(params, "chars")) {
        width = chars_to_pixels(*chars);
    } else {
        return bad("home.columnWidth", "missing `width`");
    }
    if (!(width >= 0.0 && width <= MAX_COL_WIDTH))
        return EngineError(EngineError::Message{"Column width must be between 0 and 255 characters."});
    const auto spans = line_targets(session, params, false);
    if (!spans) return spans.error();
    const auto size = static_cast<float>(width);
    return on_active_sheet(session, false, [&](Sheet& sheet) {
        LineMap& lines = line_map(sheet, false);
        for (const LineSpan& span : *spans)
            each_line_record(lines, span, [&](LineInfo& line) {
                line.size = size;
                line.hidden = size == 0.0f;
            });
    });
}

CommandResult default_width(Session& session, const json& params) {
    const auto width = f64_param(params, "width");
    if (!width) return bad("home.defaultWidth", "missing `width`");
    // Out-of-range values are cut to the limits rather than refused as in col_width, so 5000
    // becomes 1800.
    const auto size = static_cast<float>(std::clamp(*width, 0.0, MAX_COL_WIDTH));
    return on_active_sheet(session, false, [&](Sheet& sheet) { sheet.default_col_width = size; });
}

CommandResult autofit_rows(Session& session, const json& params) {
    const auto spans = line_targets(session, params, true);
    if (!spans) return spans.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        ctx.recalc_all = true;
        const std::size_t index = active_index(ctx);
        const auto sheet = ctx.sheet_mut(index);
        if (!sheet) return json();  // nothing to fit
        LineMap& lines = line_map(**sheet, true);
        for (const LineSpan& span : *spans) {
            const std::uint64_t last = std::min<std::uint64_t>(span.last, std::uint64_t{span.first} + FIT_ROWS_AFTER_FIRST);
            // Lines without a record have no flags to clear, so none are created. The size is left
            // as it is; the rows are listed in ctx.rows for the transaction.
            each_existing_record(lines, span.first, last, [](LineInfo& line) {
                line.hidden = false;
                line.custom = false;
            });
            for (std::uint64_t row = span.first; row <= last; ++row)
                ctx.rows.emplace_back(index, static_cast<std::uint32_t>(row));
        }
        return json();
    });
}

CommandResult autofit_cols(Session& session, const json& params) {
    const auto spans = line_targets(session, params, false);
    if (!spans) return spans.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const std::size_t index = active_index(ctx);
        const Sheet* measured = ctx.wb.sheet(index);
        if (!measured) return EngineError(EngineError::Message{"no such sheet"});
        // Measured on the read-only sheet first, so a selection with nothing to fit never asks for
        // a writable one.
        const auto widths = measure_columns(ctx.wb, *measured, *spans);
        if (widths.empty()) return json();
        const auto sheet = ctx.sheet_mut(index);
        if (!sheet) return sheet.error();
        LineMap& lines = line_map(**sheet, false);
        for (const auto& [col, width] : widths) {
            // Creates the record when the column has none. Rounding up, 63.2 to 64, keeps the
            // width from falling short of the text by a fraction of a pixel.
            LineInfo& line = lines[col];
            line.size = std::ceil(width);
            line.hidden = false;
        }
        return json();
    });
}

CommandResult hide(Session& session, const std::vector<LineSpan>& spans, bool rows, bool hidden) {
    return on_active_sheet(session, true, [&](Sheet& sheet) {
        LineMap& lines = line_map(sheet, rows);
        for (const LineSpan& span : spans) {
            if (span.last < span.first) continue;
            if (hidden) {
                // Only the flag changes: a hidden line keeps its size, so showing it brings the
                // old size back.
                each_line_record(lines, span, [](LineInfo& line) { line.hidden = true; });
                continue;
            }
            std::uint64_t first = span.first;
            std::uint64_t last = span.last;
            // Showing one line shows its neighbours: the way back to lines hidden beside it.
            if (first == last) {
                first = first == 0 ? 0 : first - 1;
                last = last + 1;
            }
            each_existing_record(lines, first, last, [](LineInfo& line) {
                line.hidden = false;
                // A line hidden by a size of 0 would still have no extent once shown, so that size
                // is dropped and the line goes back to having none of its own.
                if (line.size == 0.0f) line.size.reset();
            });
        }
    });
}

}  // namespace orlith_engine::cmd::format
