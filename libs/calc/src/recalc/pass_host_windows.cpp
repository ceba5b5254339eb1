// Sums, counts, averages, minimums and maximums of windows filled down a column
// (=SUM(A1:A100), =SUM(A2:A101), ...): each window after the first reads the cell
// that leaves it and the one that enters, not its every cell.
#include <cmath>

#include "orlith_calc/recalc/pass_host.h"
#include "range_overlap.h"
#include "stored_cells.h"

namespace orlith_calc::recalc {

namespace {

// Shorter windows are read afresh: sliding would save little.
constexpr std::uint32_t SLIDING_ROWS = 16;

}  // namespace

// Tries to slide the last window and otherwise reads the range afresh, which makes it the window
// for the next call. No result means the caller must total the range another way, as for A1:A15,
// which has one row too few.
std::optional<eval::Host::ColumnTotals> PassHost::column_totals(std::uint32_t sheet, const RangeRef& range) {
    if (range.end.row - range.start.row + 1 < SLIDING_ROWS) return std::nullopt;
    if (slide_window(sheet, range)) return window_.totals;
    window_.slides = false;
    return read_column_totals(sheet, range);
}

// True when the sheet's stored cells alone account for the range. Any spill of this pass on the
// sheet rules that out, wherever it lies; a stored spill does so only if it reaches the range
// beyond its own anchor.
bool PassHost::visits_stored_values(std::uint32_t sheet, const RangeRef& range) const {
    const auto* s = book_->sheet(sheet);
    if (!s || spills.on_sheet(sheet)) return false;
    for (const auto& [anchor, spilled] : *s->spill_ranges) {
        // The anchor holds the formula; the other cells hold spilled values.
        const auto both = intersection(spilled, range);
        if (both && !(both->start == anchor && both->end == anchor)) return false;
    }
    return true;
}

// Has three outcomes: nothing when stored cells do not suffice, true when no formula of the pass
// lies in the range, false when one does. Only true lets a window slide, because the values it saw
// are then final.
std::optional<bool> PassHost::read_window(std::uint32_t sheet, const RangeRef& range,
                                          eval::FunctionRef<void(std::uint32_t row, const Value&)> take) {
    if (!visits_stored_values(sheet, range)) return std::nullopt;
    bool stored = true;
    std::uint64_t visited = 0;
    StoredCells(book_->sheet(sheet)->cells, range).for_each([&](std::uint32_t row, std::uint32_t col, const auto& cell) {
        ++visited;
        if (!cell.formula) {
            take(row, cell.value);
            return true;
        }
        const CellKey key{sheet, {row, col}};
        // Once one formula of the pass is found the answer stays false, and the lookup is skipped
        // for the remaining cells.
        stored = stored && formulas.number(key, read_hints_[col % read_hints_.size()]) == CellNumbers::NONE;
        take(row, cell_value(sheet, row, col));
        return true;
    });
    if (visited > 1) charge(visited);
    // A formula computed above may have laid a spill over the range.
    if (!visits_stored_values(sheet, range)) return std::nullopt;
    return stored;
}

std::optional<eval::Host::ColumnTotals> PassHost::read_column_totals(std::uint32_t sheet, const RangeRef& range) {
    // Gathered in a local and stored at the end, because computing a formula cell on the way may
    // total other windows and replace window_.
    Window next{sheet, range, {}, true};
    ColumnTotals& totals = next.totals;
    const auto stored = read_window(sheet, range, [&](std::uint32_t, const Value& v) {
        if (v.is_number()) {
            const double x = v.as_number();
            totals.sum += x;
            totals.compensated.add(x);
            // Adds 0 at the maximum, so the count stops there instead of wrapping.
            totals.count += totals.count < UINT64_MAX;
            totals.magnitude += std::fabs(x);
            totals.whole = totals.whole && std::trunc(x) == x;
        } else if (v.is_error()) {
            if (!totals.first_error) totals.first_error = v.as_error();
            // An error cannot be subtracted when its row leaves, so a window holding one is not
            // slid.
            next.slides = false;
        }
    });
    if (!stored) return std::nullopt;
    // An exact total is the one adding the cells in order gives, so it may slide.
    next.slides = next.slides && *stored && totals.exact();
    window_ = next;
    return totals;
}

// Matches a range of the same height one row down, such as A2:A101 after A1:A100. Only the
// starting columns are compared, so both ranges must be one column wide.
bool PassHost::one_row_lower(std::uint32_t sheet, const RangeRef& range, std::uint32_t last_sheet,
                             const RangeRef& last) {
    if (last_sheet != sheet || last.start.col != range.start.col || last.start.row + 1 != range.start.row ||
        last.end.row + 1 != range.end.row)
        return false;
    if (!visits_stored_values(sheet, range)) return false;
    // A formula of the pass may still change; stored values and kept results do not.
    const std::uint32_t col = range.start.col;
    // Testing the entering cell is enough: the other rows passed the same test when the last
    // window was read or slid.
    return formulas.number(CellKey{sheet, {range.end.row, col}}, read_hints_[col % read_hints_.size()]) ==
           CellNumbers::NONE;
}

// If A1:A100 holds 1 to 100, the sum is 5050; with 101 entering, A2:A101 gives 5050 - 1 + 101 =
// 5150. Each refusal leaves window_ untouched, and column_totals then reads afresh.
bool PassHost::slide_window(std::uint32_t sheet, const RangeRef& range) {
    const Window& last = window_;
    if (!last.slides || !one_row_lower(sheet, range, last.sheet, last.range)) return false;
    const std::uint32_t col = range.start.col;
    const auto& cells = *book_->sheet(sheet);
    const Value entering = cells.value(range.end.row, col);
    if (entering.is_error()) return false;
    // A fraction would end the exactness that lets a leaving value be subtracted without a trace.
    if (entering.is_number() && std::trunc(entering.as_number()) != entering.as_number()) return false;

    Window next = last;
    next.range = range;
    if (const Value leaving = cells.value(last.range.start.row, col); leaving.is_number()) {
        next.totals.sum -= leaving.as_number();
        --next.totals.count;
        // Magnitude adds absolute values, so 5 and -5 count as 10 here though their sum is 0.
        next.totals.magnitude -= std::fabs(leaving.as_number());
    }
    if (entering.is_number()) {
        next.totals.sum += entering.as_number();
        ++next.totals.count;
        next.totals.magnitude += std::fabs(entering.as_number());
    }
    if (!next.totals.exact()) return false;
    // An exact sum has no rounding error to carry, so the correction restarts at 0.
    next.totals.compensated = {next.totals.sum, 0};
    window_ = next;
    charge(2);
    return true;
}

// Keeps a queue of candidates with rows ascending and the best value in front. For a maximum over
// 3, 1, 2 the 2 displaces the 1, leaving 3 and 2; when the 3 leaves, 2 is already the answer.
// Minimums and maximums have separate windows. Enter must be called in ascending row order.
std::optional<eval::Host::ColumnExtreme> PassHost::column_extreme(std::uint32_t sheet, const RangeRef& range,
                                                                   bool least) {
    if (range.end.row - range.start.row + 1 < SLIDING_ROWS) return std::nullopt;
    ExtremeWindow& w = extremes_[least];
    // A number displaces the candidates it beats or equals: it leaves the window after them.
    const auto enter = [&w, least](std::uint32_t row, const Value& v) {
        if (v.is_number()) {
            const double x = v.as_number();
            while (!w.candidates.empty() && (least ? x <= w.candidates.back().second : x >= w.candidates.back().second))
                w.candidates.pop_back();
            w.candidates.emplace_back(row, x);
        } else if (v.is_error()) {
            w.errors.emplace_back(row, v.as_error());
        }
    };
    if (w.slides && one_row_lower(sheet, range, w.sheet, w.range)) {
        const std::uint32_t leaving = w.range.start.row;
        // Only the front can be the leaving row; if that row was displaced earlier, there is
        // nothing to remove.
        if (!w.candidates.empty() && w.candidates.front().first == leaving) w.candidates.pop_front();
        if (!w.errors.empty() && w.errors.front().first == leaving) w.errors.pop_front();
        enter(range.end.row, book_->sheet(sheet)->value(range.end.row, range.start.col));
        w.range = range;
        charge(2);
    } else {
        // Starts as not sliding, so a read that returns nothing leaves no window to build on.
        w = ExtremeWindow{sheet, range, false, {}, {}};
        const auto stored = read_window(sheet, range, enter);
        if (!stored) return std::nullopt;
        w.slides = *stored;
    }
    ColumnExtreme found;
    if (!w.candidates.empty()) found.best = w.candidates.front().second;
    // Errors are queued by row, so unlike the totals this window can slide past them. Both the
    // best number and the topmost error are reported, and the caller decides which counts.
    if (!w.errors.empty()) found.first_error = w.errors.front().second;
    return found;
}

}  // namespace orlith_calc::recalc
