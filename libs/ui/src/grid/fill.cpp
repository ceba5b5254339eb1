/*
 * Turns dragging a selection's fill handle or border into edit commands. fill_target picks the
 * range a pointer position asks for and fill_command wraps it, while fill_down_command finds its
 * own extent from a neighbouring column. move_target and move_commands do the same for moving a
 * range. The sheet is only read here: the caller runs the returned commands, and gets nullopt when
 * there is nothing to do.
 */
#include "orlith_ui/grid/fill.h"

#include <algorithm>

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

constexpr std::uint32_t FILL_DOWN_LIMIT = 1'000'000;

// Whether the guide cell carries the fill on, looking through to spilled values.
bool guide_filled(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (const auto* cell = sheet.cells.get(row, col)) {
        if (!cell->value.is_empty()) return true;
        // A formula with an empty value ends the fill, while a cell with neither value nor formula
        // may still be covered by a spill.
        if (cell->formula) return false;
    }
    const auto* spilled = sheet.spill_ranges->value_at(row, col);
    return spilled != nullptr && !spilled->is_empty();
}

std::int64_t shifted(std::uint32_t base, std::uint32_t to, std::uint32_t from, std::uint32_t max) noexcept {
    // Widened to 64 bits so that a move past the edge goes negative and is clamped, not wrapped: 2
    // + 1 - 5 = -2 becomes 0.
    std::int64_t at = std::int64_t{base} + to - from;
    return std::clamp<std::int64_t>(at, 0, max);
}

}  // namespace

RangeRef fill_target(const RangeRef& source, std::uint32_t row, std::uint32_t col) noexcept {
    auto [r0, r1] = std::minmax(source.start.row, source.end.row);
    auto [c0, c1] = std::minmax(source.start.col, source.end.col);
    // How far the pointer lies outside the source on each axis, zero or less meaning within it.
    // The larger distance wins and a tie goes to rows: for source rows 1 to 3 and columns 1 to 2,
    // a pointer at row 6, column 3 gives 3 against 1, so the fill runs down to row 6.
    std::int64_t dr = std::max(std::int64_t{row} - r1, std::int64_t{r0} - row);
    std::int64_t dc = std::max(std::int64_t{col} - c1, std::int64_t{c0} - col);
    if (dr <= 0 && dc <= 0) return source;
    if (dr < dc) return col <= c1 ? RangeRef{{r0, col}, {r1, c1}} : RangeRef{{r0, c0}, {r1, col}};
    return row > r1 ? RangeRef{{r0, c0}, {row, c1}} : RangeRef{{row, c0}, {r1, c1}};
}

std::optional<Command> fill_command(const RangeRef& source, const RangeRef& target, bool alternate) {
    if (target == source) return std::nullopt;
    return Command{"edit.autoFill",
                   {{"source", source.a1()}, {"target", target.a1()}, {"mode", alternate ? "alternate" : "series"}}};
}

std::optional<Command> fill_down_command(const orlith_model::sheet::Sheet& sheet, const RangeRef& source) {
    std::uint32_t c0 = std::min(source.start.col, source.end.col);
    std::uint32_t c1 = std::max(source.start.col, source.end.col);
    std::uint32_t r1 = std::max(source.start.row, source.end.row);
    // The guide is the column to the left, or the one to the right when the source starts in the
    // first column.
    std::uint32_t guide = c0 > 0 ? c0 - 1 : std::min(c1 + 1, MAX_COL);
    std::uint32_t filled = 0;
    while (filled < FILL_DOWN_LIMIT && r1 + filled < MAX_ROW && guide_filled(sheet, r1 + filled + 1, guide)) ++filled;
    if (filled == 0) return std::nullopt;
    // With the source ending in row 2 and the guide filled in rows 3 to 5, `filled` is 3 and the
    // target ends in row 5.
    RangeRef target{{std::min(source.start.row, source.end.row), c0}, {r1 + filled, c1}};
    return Command{"edit.autoFill", {{"source", source.a1()}, {"target", target.a1()}}};
}

CellRef move_target(const RangeRef& source, CellRef grabbed, CellRef pointer) noexcept {
    // Keeps the grabbed cell under the pointer by shifting the start as far as the pointer has
    // moved.
    return {static_cast<std::uint32_t>(shifted(source.start.row, pointer.row, grabbed.row, MAX_ROW)),
            static_cast<std::uint32_t>(shifted(source.start.col, pointer.col, grabbed.col, MAX_COL))};
}

std::optional<std::pair<Command, Command>> move_commands(const RangeRef& source, CellRef target) {
    if (target == source.start) return std::nullopt;
    // The pair must run in this order, since the paste places what the cut took.
    return std::pair{Command{"edit.cut", {{"range", source.a1()}}}, Command{"edit.paste", {{"at", target.a1()}}}};
}

}  // namespace orlith_ui::grid
