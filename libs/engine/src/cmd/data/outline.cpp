/*
 * Groups and ungroups lines, hides or shows their detail and shows an axis down to a chosen level,
 * all by editing the `outline`, `hidden` and `collapsed` fields of line records. For grouping and
 * detail, `outline_lines` first settles the axis and the lines from the parameters or the
 * selection; the edit then runs inside a transaction that asks for a full recalculation. Groups
 * are not stored but derived from the line map by `outline::groups`, so a list taken before levels
 * change no longer fits afterwards. A group's collapsed mark sits on its summary line, the one
 * right after its end.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/active_sheet.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/outline.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_engine::outline::OutlineGroup;
using orlith_model::features::LineMap;

// The highest level written to a record. The level to show may be one more, 8, which hides no
// grouped line because a capped level stays below it.
constexpr std::uint8_t DEEPEST = 7;
// One grouping never touches more lines than a sheet has rows.
constexpr std::uint64_t MOST_LINES = std::uint64_t{MAX_ROW} + 1;

// Applied to levels read from records, so one stored above 7 acts as 7: ungrouping a line at 9
// leaves it at 6.
std::uint8_t capped(std::uint8_t level) noexcept { return std::min(level, DEEPEST); }

std::uint32_t last_line(bool rows) noexcept { return rows ? MAX_ROW : MAX_COL; }

// A missing key and a text that does not parse look the same to the caller, which then moves on to
// its next source.
std::optional<RangeRef> range_param(const json& params, std::string_view key) {
    const auto text = str_param(params, key);
    return text ? RangeRef::parse(*text) : std::nullopt;
}

// A group ending on the sheet's last line has no summary line: no record is
// ever made past the edge.
std::optional<std::uint32_t> summary_line(const OutlineGroup& group, bool rows) noexcept {
    if (group.end >= last_line(rows)) return std::nullopt;
    return group.end + 1;
}

// Hands out the shared handle instead of the map, so a caller can read first and call make_mut
// only once there is something to write.
orlith_core::Shared<LineMap>& axis(orlith_model::sheet::Sheet& sheet, bool rows) {
    return rows ? sheet.rows : sheet.cols;
}

// The groups of the deepest level among those `pick` accepts.
template <typename Pick>
std::vector<OutlineGroup> deepest(const std::vector<OutlineGroup>& all, Pick pick) {
    std::vector<OutlineGroup> out;
    for (const OutlineGroup& g : all) {
        if (!pick(g)) continue;
        // `out` holds groups of one level at a time, so its front speaks for them all. Levels 1,
        // 2, 1, 2 end as the two groups of level 2: the first 2 clears the list and the later 1 is
        // skipped.
        if (!out.empty() && g.level < out.front().level) continue;
        if (!out.empty() && g.level > out.front().level) out.clear();
        out.push_back(g);
    }
    return out;
}

// The groups a hide or show acts on: those overlapping the lines, else those
// the lines summarise.
std::vector<OutlineGroup> detail_targets(const std::vector<OutlineGroup>& all, const Lines& lines,
                                         std::optional<std::uint8_t> level) {
    const auto at_level = [&](const OutlineGroup& g) { return !level || g.level == *level; };
    auto found = deepest(all, [&](const OutlineGroup& g) {
        return at_level(g) && g.start <= lines.last && g.end >= lines.first;
    });
    if (!found.empty()) return found;
    // Reached when no accepted group overlaps the lines. With rows 2 to 4 grouped and only row 5
    // picked, the group is found through its summary line, 4 + 1 = 5.
    return deepest(all, [&](const OutlineGroup& g) {
        const std::uint64_t summary = std::uint64_t{g.end} + 1;
        return at_level(g) && summary >= lines.first && summary <= lines.last;
    });
}

// No summary line and no record both count as not collapsed, and find adds no record while
// looking.
bool collapsed_at(const LineMap& map, std::optional<std::uint32_t> line) {
    if (!line) return false;
    const auto it = map.find(*line);
    return it != map.end() && it->second.collapsed;
}

void hide_or_show(LineMap& map, const std::vector<OutlineGroup>& all, const OutlineGroup& g, bool rows, bool hide) {
    // Nested groups that were closed on their own stay closed when the outer one opens. With a
    // group on 2 to 9 and a nested one on 4 to 6 marked collapsed at 7, showing reveals 2, 3, 7, 8
    // and 9 only. A nested group ending on the same line as `g` shares its summary line, so the
    // mark cannot tell the two apart; the strict test on `end` leaves it out.
    std::vector<OutlineGroup> kept_closed;
    for (const OutlineGroup& p : all)
        if (p.level > g.level && p.start >= g.start && p.end < g.end && collapsed_at(map, summary_line(p, rows)))
            kept_closed.push_back(p);
    for (auto it = map.lower_bound(g.start); it != map.end() && it->first <= g.end; ++it) {
        const std::uint32_t line = it->first;
        it->second.hidden = hide || std::any_of(kept_closed.begin(), kept_closed.end(), [&](const OutlineGroup& p) {
                                return p.start <= line && line <= p.end;
                            });
    }
    const auto summary = summary_line(g, rows);
    if (!summary) return;
    // Hiding may create a record on the summary line to carry the mark. Showing only clears one
    // that exists, since no record already means not collapsed.
    if (hide) {
        map[*summary].collapsed = true;
    } else if (const auto it = map.find(*summary); it != map.end()) {
        it->second.collapsed = false;
    }
}

// The level to show on one axis, 1 to 8, when the key holds one.
std::optional<std::uint8_t> shown_level(const json& params, std::string_view key) {
    const auto level = u32_param(params, key);
    if (!level) return std::nullopt;
    // Clamped before the narrowing cast: 0 becomes 1 and 300 becomes 8 instead of wrapping.
    return static_cast<std::uint8_t>(std::clamp<std::uint32_t>(*level, 1, DEEPEST + 1));
}

void show_level(LineMap& map, bool rows, std::uint8_t k) {
    const auto all = outline::groups(map);
    // Lines at level `k` or deeper are hidden and shallower ones shown: 3 leaves levels 1 and 2
    // visible, 1 hides every grouped line. Lines without a level keep their hidden flag, so rows
    // hidden by hand stay hidden.
    for (auto& [line, record] : map)
        if (record.outline > 0) record.hidden = capped(record.outline) >= k;
    for (const OutlineGroup& g : all)
        if (const auto summary = summary_line(g, rows)) map[*summary].collapsed = g.level >= k;
}

}  // namespace

orlith_core::Result<Lines, EngineError> outline_lines(const Session& session, const json& params) {
    // An explicit "rows" wins over "cols", and either one is used without looking at the
    // selection.
    if (const auto r = range_param(params, "rows")) return Lines{r->start.row, true, r->end.row};
    if (const auto r = range_param(params, "cols")) return Lines{r->start.col, false, r->end.col};
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& sel = (*doc)->sel;
    // Of several selected ranges the last in the list counts; with none, the active cell stands as
    // a range of one cell.
    const RangeRef picked = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    // minmax returns references into `picked`, so that has to stay a named local for as long as
    // these bindings are used.
    const auto [r1, r2] = std::minmax(picked.start.row, picked.end.row);
    const auto [c1, c2] = std::minmax(picked.start.col, picked.end.col);
    const auto by = str_param(params, "by");
    bool rows = true;
    if (by == "rows") {
        rows = true;
    } else if (by == "cols" || by == "columns") {
        rows = false;
    } else {
        // Without a known "by", full-height selections mean columns. One that also spans the full
        // width, the whole sheet, means rows.
        const bool whole_cols = r1 == 0 && r2 == MAX_ROW;
        rows = !whole_cols || (c1 == 0 && c2 == MAX_COL);
    }
    return rows ? Lines{r1, true, r2} : Lines{c1, false, c2};
}

void deepen_lines(LineMap& map, std::uint32_t first, std::uint32_t last) {
    // The 64-bit counter lets the loop end even when `last` is the largest 32-bit value.
    for (std::uint64_t i = first; i <= last; ++i) {
        // Indexing creates the record of a line that had none.
        auto& record = map[static_cast<std::uint32_t>(i)];
        record.outline = std::min<std::uint8_t>(capped(record.outline) + 1, DEEPEST);
    }
}

CommandResult group(Session& session, const json& params, bool on) {
    const auto lines = outline_lines(session, params);
    if (!lines) return lines.error();
    const auto index = active_sheet(session);
    if (!index) return index.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        ctx.recalc_all = true;
        // A reversed range ends the edit before the map is opened for writing.
        if (lines->last < lines->first) return json();
        LineMap& map = axis(**sheet, lines->rows).make_mut();
        const std::uint64_t last = std::min<std::uint64_t>(lines->last, lines->first + MOST_LINES - 1);
        if (on) {
            deepen_lines(map, lines->first, static_cast<std::uint32_t>(last));
            return json();
        }
        for (std::uint64_t i = lines->first; i <= last; ++i) {
            auto& record = map[static_cast<std::uint32_t>(i)];
            const std::uint8_t level = capped(record.outline);
            record.outline = level > 0 ? level - 1 : 0;
            // Once a line leaves its last group no outline control could show it again, so it is
            // shown here. A hidden line going from level 2 to 1 stays hidden.
            if (level <= 1) record.hidden = false;
        }
        if (last >= last_line(lines->rows)) return json();
        const auto summary = map.find(static_cast<std::uint32_t>(last + 1));
        if (summary == map.end()) return json();
        // Derived after the levels were lowered. If an outer group still ends at `last`, the mark
        // on the next line belongs to that group and is kept; otherwise it is cleared.
        const auto all = outline::groups(map);
        const bool still_ends =
            std::any_of(all.begin(), all.end(), [&](const OutlineGroup& g) { return g.end == last; });
        if (!still_ends) summary->second.collapsed = false;
        return json();
    });
}

CommandResult detail(Session& session, const json& params, bool hide) {
    const auto lines = outline_lines(session, params);
    if (!lines) return lines.error();
    const auto index = active_sheet(session);
    if (!index) return index.error();
    std::optional<std::uint8_t> level;
    if (const auto given = u32_param(params, "level"))
        level = static_cast<std::uint8_t>(std::min<std::uint32_t>(*given, DEEPEST));
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        ctx.recalc_all = true;
        auto& shared = axis(**sheet, lines->rows);
        // Taken once for all targets: hiding and showing leave the levels alone, and the list
        // holds its own copies, so it stays valid after make_mut.
        const auto all = outline::groups(*shared);
        const auto targets = detail_targets(all, *lines, level);
        if (targets.empty()) return json();
        LineMap& map = shared.make_mut();
        for (const OutlineGroup& g : targets) hide_or_show(map, all, g, lines->rows, hide);
        return json();
    });
}

CommandResult show_levels(Session& session, const json& params) {
    const auto rows = shown_level(params, "rows");
    const auto cols = shown_level(params, "cols");
    if (!rows && !cols)
        return bad("data.showLevels",
                   "give `rows` or `cols`: the outline level to show (1 = top-level summaries only)");
    const auto index = active_sheet(session);
    if (!index) return index.error();
    // Both axes change in one transaction, though either may be left out.
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        ctx.recalc_all = true;
        if (rows) show_level((*sheet)->rows.make_mut(), true, *rows);
        if (cols) show_level((*sheet)->cols.make_mut(), false, *cols);
        return json();
    });
}

}  // namespace orlith_engine::cmd::data
