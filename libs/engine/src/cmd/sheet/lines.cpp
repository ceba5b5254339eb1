/*
 * Inserts and deletes whole rows or columns of one sheet. lines() and delete_areas() turn
 * parameters or the selection into areas, check_lines_protection() holds these against the sheet's
 * protection, and a single edit_txn then changes cells, features and formula texts. The
 * transaction is told to skip protection, so the check beforehand must not be left out. Deletions
 * run from the last area to the first, which keeps the line numbers of the waiting areas valid.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::sheet {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
namespace adjust = orlith_formula::adjust;

constexpr std::string_view PROTECTED_SHEET = "The cell or chart you're trying to change is on a protected sheet.";

std::string_view axis_key(Axis axis) { return axis == Axis::Rows ? "rows" : "cols"; }

std::string_view insert_id(Axis axis) { return axis == Axis::Rows ? "home.insertRows" : "home.insertColumns"; }

// First and last line of a range along the axis.
std::pair<std::uint32_t, std::uint32_t> span_of(const RangeRef& range, Axis axis) {
    return axis == Axis::Rows ? std::pair(range.start.row, range.end.row) : std::pair(range.start.col, range.end.col);
}

// The axis key's text, else "range"'s without its sheet part (the target sheet reads that).
std::optional<std::string_view> area_text(const nlohmann::json& params, Axis axis) {
    if (const auto text = str_param(params, axis_key(axis))) return text;
    if (const auto text = str_param(params, "range")) return split_sheet(*text).rest;
    return std::nullopt;
}

// An unreadable text is reported under the axis key, "rows" or "cols", even when it came from
// "range".
orlith_core::Result<RangeRef, EngineError> parse_area(std::string_view text, Axis axis) {
    if (const auto range = RangeRef::parse(text)) return *range;
    return bad(axis_key(axis), "not a range: " + std::string(text));
}

// The lines of every range of the selection, or of its last one only.
orlith_core::Result<std::vector<RangeRef>, EngineError> selected(const Session& session, bool last_only) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const selection::Selection& sel = (*doc)->sel;
    // With no range selected the active cell stands in as a range of one, so the result is never
    // empty; lines() relies on this when it calls front().
    if (sel.ranges.empty()) return std::vector<RangeRef>{RangeRef{sel.active, sel.active}};
    if (last_only) return std::vector<RangeRef>{sel.ranges.back()};
    return sel.ranges;
}

bool is_locked(const orlith_model::workbook::Workbook& book, orlith_model::style::StyleId id) {
    return book.styles.get(id).protection.locked;
}

// A line's own format is locked, or a stored cell of the lines is.
bool any_locked(const orlith_model::workbook::Workbook& book, const Sheet& sheet, Axis axis, std::uint32_t first,
                std::uint32_t last) {
    const orlith_model::features::LineMap& records = axis == Axis::Rows ? *sheet.rows : *sheet.cols;
    std::uint64_t with_record = 0;
    for (auto it = records.lower_bound(first); it != records.end() && it->first <= last; ++it) {
        ++with_record;
        // A record without a style of its own is judged by style 0.
        if (is_locked(book, it->second.style.value_or(0))) return true;
    }
    const std::uint64_t lines = std::uint64_t{last} - first + 1;
    if (with_record < lines && is_locked(book, 0)) return true;
    const RangeRef area = axis == Axis::Rows ? RangeRef{CellRef{first, 0}, CellRef{last, orlith_core::addr::MAX_COL}}
                                             : RangeRef{CellRef{0, first}, CellRef{orlith_core::addr::MAX_ROW, last}};
    for (const auto& entry : sheet.cells.iter_range(area))
        if (is_locked(book, entry.cell.style)) return true;
    return false;
}

}  // namespace

void inherit_line_before(Sheet& sheet, Axis axis, std::uint32_t first, std::uint32_t count) {
    if (first == 0) return;
    orlith_core::Shared<orlith_model::features::LineMap>& records = axis == Axis::Rows ? sheet.rows : sheet.cols;
    const auto before = records->find(first - 1);
    if (before == records->end()) return;
    orlith_model::features::LineInfo inherited;
    inherited.size = before->second.size;
    inherited.style = before->second.style;
    inherited.custom = before->second.custom;
    // The values were copied out first, since make_mut may replace a shared map with a private one
    // and leave `before` pointing into the old map.
    orlith_model::features::LineMap& map = records.make_mut();
    for (std::uint64_t line = first; line < std::uint64_t{first} + count; ++line)
        map.insert_or_assign(static_cast<std::uint32_t>(line), inherited);
}

std::uint32_t line_limit(Axis axis) noexcept {
    return axis == Axis::Rows ? orlith_model::sheet::ROW_COUNT : orlith_model::sheet::COL_COUNT;
}

// Yields one area, and text in the parameters goes before the selection, of which just the last
// range counts. The end of the sheet is not tested here; callers do that.
orlith_core::Result<LineArea, EngineError> lines(const Session& session, const nlohmann::json& params, Axis axis) {
    RangeRef range;
    if (const auto text = area_text(params, axis)) {
        auto parsed = parse_area(*text, axis);
        if (!parsed) return parsed.error();
        range = *parsed;
    } else {
        auto sel = selected(session, true);
        if (!sel) return sel.error();
        range = sel->front();
    }
    const auto [first, last] = span_of(range, axis);
    // "count" replaces the length but not the start: rows "3:5" with a count of 1 give first 2 and
    // count 1. A count of 0 is raised to 1 below.
    const std::uint32_t count = u32_param(params, "count").value_or(last - first + 1);
    return LineArea{first, std::max<std::uint32_t>(count, 1)};
}

// Takes the lines from "count", from comma-separated text or from every selected range, in that
// order of preference. The areas returned do not overlap or touch and come last first, so the
// caller can delete them one by one without renumbering.
orlith_core::Result<std::vector<LineArea>, EngineError> delete_areas(const Session& session,
                                                                     const nlohmann::json& params, Axis axis) {
    const std::uint32_t limit = line_limit(axis);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // (first, last)
    if (const auto count = u32_param(params, "count")) {
        const auto area = lines(session, params, axis);
        if (!area) return area.error();
        const std::uint32_t first = std::min(area->first, limit - 1);
        const std::uint32_t taken = std::max<std::uint32_t>(std::min(*count, limit - first), 1);
        spans.emplace_back(first, first + taken - 1);
    } else if (const auto text = area_text(params, axis)) {
        std::string_view rest = *text;
        for (;;) {
            // Without a comma, substr takes all that is left, which makes the last piece an
            // ordinary range. "1:2,5:6" gives spans 0 to 1 and 4 to 5; one unreadable piece fails
            // the whole request.
            const std::size_t comma = rest.find(',');
            auto range = parse_area(rest.substr(0, comma), axis);
            if (!range) return range.error();
            spans.push_back(span_of(*range, axis));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    } else {
        auto sel = selected(session, false);
        if (!sel) return sel.error();
        for (const RangeRef& range : *sel) spans.push_back(span_of(range, axis));
    }
    // The merge below needs each span in ascending order and the list sorted by first line.
    for (auto& [first, last] : spans)
        if (first > last) std::swap(first, last);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> merged;
    for (const auto& span : spans) {
        // Overlapping or adjacent areas join (64 bits: the last line plus one).
        if (!merged.empty() && std::uint64_t{span.first} <= std::uint64_t{merged.back().second} + 1) {
            // The larger end is kept because a later span may lie inside the earlier one: 2 to 9
            // followed by 3 to 4 stays 2 to 9.
            merged.back().second = std::max(merged.back().second, span.second);
        } else {
            merged.push_back(span);
        }
    }
    std::vector<LineArea> areas;
    // Spans 1 to 2 and 7 to 8 go out as 7 to 8, then 1 to 2; removing the later lines leaves the
    // earlier numbers as they were.
    for (auto it = merged.rbegin(); it != merged.rend(); ++it)
        areas.push_back(LineArea{it->first, it->second - it->first + 1});
    return areas;
}

// An insertion needs just the sheet's permission for that axis. A deletion needs the permission
// and also that none of its lines or their stored cells is locked. A sheet without protection
// passes, and so does one that isn't found, which is left for later steps to deal with.
orlith_core::Result<void, EngineError> check_lines_protection(const Session& session, const nlohmann::json& params,
                                                              Axis axis, std::uint32_t first, std::uint32_t count,
                                                              bool insert) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const orlith_model::workbook::Workbook& book = *session.active_doc()->wb;
    const Sheet* sheet = book.sheet(*index);
    if (sheet == nullptr || !sheet->protection) return {};
    const orlith_model::features::SheetProtection& allowed = *sheet->protection;
    const bool rows = axis == Axis::Rows;
    if (insert) {
        if (rows ? allowed.insert_rows : allowed.insert_columns) return {};
        return EngineError(EngineError::Message{std::string(PROTECTED_SHEET)});
    }
    if (!(rows ? allowed.delete_rows : allowed.delete_columns)) return EngineError(EngineError::Message{std::string(PROTECTED_SHEET)});
    const std::uint64_t end = std::uint64_t{first} + count - 1;
    const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, line_limit(axis) - 1));
    // An area that starts beyond the sheet has first > last after the cap, and then there are no
    // lines to test.
    if (first <= last && any_locked(book, *sheet, axis, first, last))
        return EngineError(EngineError::Message{std::string(PROTECTED_SHEET)});
    return {};
}

CommandResult insert_lines(Session& session, const nlohmann::json& params, Axis axis) {
    const auto area = lines(session, params, axis);
    if (!area) return area.error();
    const std::uint32_t limit = line_limit(axis);
    // Equality is allowed: the new lines may end exactly on the last line of the sheet.
    if (std::uint64_t{area->first} + area->count > limit)
        return bad(insert_id(axis), "the inserted lines would extend past the end of the worksheet");
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    if (auto allowed = check_lines_protection(session, params, axis, area->first, area->count, true); !allowed)
        return allowed.error();
    if (const Sheet* sheet = session.active_doc()->wb->sheet(*index)) {
        if (const auto used = sheet->used_range()) {
            const std::uint32_t last_used = axis == Axis::Rows ? used->end.row : used->end.col;
            if (last_used >= area->first && std::uint64_t{last_used} + area->count >= limit)
                return EngineError(EngineError::Message{std::string(LOSS_OF_DATA)});
        }
    }
    const bool cols = axis == Axis::Cols;
    auto done = edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        // The line permissions were settled above, and they differ from a test of single cells.
        ctx.skip_protection = true;
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        const std::string name = (*sheet)->name;
        if (cols) {
            (*sheet)->cells.shift_cols(area->first, area->count);
        } else {
            (*sheet)->cells.shift_rows(area->first, area->count);
        }
        shift_sheet_features(**sheet, cols, area->first, area->count, true);
        // Has to follow the feature shift: run earlier, it would write over the records of lines
        // that had not moved yet.
        inherit_line_before(**sheet, axis, area->first, area->count);
        rewrite(ctx.wb, name, adjust::Edit::InsertLines{.at = area->first, .count = area->count, .cols = cols});
        ctx.recalc_all = true;
        return nlohmann::json();
    });
    if (!done) return done.error();
    cancel_copy_mode(session);
    return nlohmann::json();
}

CommandResult delete_lines(Session& session, const nlohmann::json& params, Axis axis) {
    const auto areas = delete_areas(session, params, axis);
    if (!areas) return areas.error();
    // Every area is checked before the first is removed, so one locked line anywhere leaves the
    // sheet unchanged.
    for (const LineArea& area : *areas)
        if (auto allowed = check_lines_protection(session, params, axis, area.first, area.count, false); !allowed)
            return allowed.error();
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const bool cols = axis == Axis::Cols;
    const std::uint32_t last_line = line_limit(axis) - 1;
    auto done = edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        ctx.skip_protection = true;
        std::string name;
        std::vector<adjust::Edit> edits;
        for (const LineArea& area : *areas) {
            auto sheet = ctx.sheet_mut(*index);
            if (!sheet) return sheet.error();
            name = (*sheet)->name;
            // An area may reach past the sheet, so its end is capped before it is used as a cell
            // address.
            const std::uint32_t last =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{area.first} + area.count - 1, last_line));
            const RangeRef lines_area = cols ? RangeRef{CellRef{0, area.first}, CellRef{orlith_core::addr::MAX_ROW, last}}
                                             : RangeRef{CellRef{area.first, 0}, CellRef{last, orlith_core::addr::MAX_COL}};
            (*sheet)->take_cells(lines_area);
            const std::int64_t back = -std::int64_t{area.count};
            if (cols) {
                (*sheet)->cells.shift_cols(last + 1, back);
            } else {
                (*sheet)->cells.shift_rows(last + 1, back);
            }
            shift_sheet_features(**sheet, cols, area.first, area.count, false);
            // Each edit counts lines as the earlier deletions left them. Because the areas go from
            // the end, these are also the lines' numbers before the command.
            edits.push_back(adjust::Edit::DeleteLines{.at = area.first, .count = area.count, .cols = cols});
        }
        // Texts take every area's edit in one pass, in the order the areas went.
        rewrite(ctx.wb, name, edits);
        ctx.recalc_all = true;
        return nlohmann::json();
    });
    if (!done) return done.error();
    cancel_copy_mode(session);
    return nlohmann::json();
}

// Drops the clipboard only if it was filled from the active document, whose lines or cells have
// just moved under the copied range. A copy taken from another document stays.
void cancel_copy_mode(Session& session) {
    const DocState* doc = session.active_doc();
    if (session.clipboard && doc != nullptr && session.clipboard->uid == doc->uid) session.clipboard.reset();
}

}  // namespace orlith_engine::cmd::sheet
