/*
 * Extends a series from the first cell of each row or column of a range. series treats every row
 * or column as a lane, reads its starting number and asks Series::next for one value after another
 * until the lane ends or the stop value is passed. Linear, growth and weekday steps build on the
 * previous value, while month and year steps count from the start. Written cells take the style of
 * the lane's first cell and are recorded in ctx.changed.
 */
#include "orlith_engine/cmd/fill/series.h"

#include <cmath>
#include <cstdint>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/fill/pattern.h"
#include "round15.h"

namespace orlith_engine::fill {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::date::DateSystem;
using orlith_core::num::checked_mul;

enum class Kind { Linear, Growth, Day, Weekday, Month, Year };

// Unknown types fall back to Linear and unknown date units to Day, so no text is refused. The unit
// matters for the "date" type alone.
Kind kind_of(std::string_view type, std::string_view unit) {
    if (type == "growth") return Kind::Growth;
    if (type != "date") return Kind::Linear;
    if (unit == "weekday") return Kind::Weekday;
    if (unit == "month") return Kind::Month;
    if (unit == "year") return Kind::Year;
    return Kind::Day;
}

bool is_date(DateSystem system, double serial) {
    return orlith_core::date::datetime_from_serial(system, serial).has_value();
}

// `count` weekdays on from the serial in the step's direction, keeping its time of day.
orlith_core::Result<double, EngineError> weekdays_on(DateSystem system, double current, std::int64_t whole,
                                                     double step) {
    const double direction = step < 0 ? -1 : 1;
    // The magnitude, also for the lowest 64-bit number.
    std::uint64_t left =
        whole < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
    double v = current;
    // Moves one day at a time and counts down on weekdays alone; days 0 and 6 are the weekend. Two
    // weekdays on from a Friday pass Saturday and Sunday, count Monday and end on Tuesday. A count
    // of 0 returns the serial unchanged, and a very long walk ends with the error once the dates
    // run out.
    while (left > 0) {
        v += direction;
        const auto date = orlith_core::date::datetime_from_serial(system, v);
        if (!date) return EngineError{EngineError::Message{"The weekday series runs past the supported date range."}};
        if (date->weekday != 0 && date->weekday != 6) --left;
    }
    return v;
}

struct Series {
    Kind kind;
    DateSystem system;
    double step;
    std::int64_t whole;  // the step as whole months, years or weekdays

    // k is the distance from the lane's first cell, starting at 1. Date kinds whose current value
    // is not a valid date fall back to plain addition.
    orlith_core::Result<double, EngineError> next(double start, double current, std::int64_t k) const {
        switch (kind) {
            case Kind::Growth:
                return current * step;
            case Kind::Weekday:
                if (!is_date(system, current)) return current + step;
                return weekdays_on(system, current, whole, step);
            case Kind::Month:
            case Kind::Year: {
                if (!is_date(system, current)) return current + step;
                auto months = checked_mul(k, whole);
                if (months && kind == Kind::Year) months = checked_mul(*months, std::int64_t{12});
                // If the month count overflows, or the addition below finds no date, the previous
                // value is repeated.
                if (!months) return current;
                // From the start every time, so month-end clamping does not drift.
                return add_months_clamped(system, *months, start).value_or(current);
            }
            case Kind::Linear:
            case Kind::Day:
                break;
        }
        return current + step;
    }
};

}  // namespace

orlith_core::Result<void, EngineError> series(cmd::Ctx& ctx, std::size_t sheet, const RangeRef& range, bool rows,
                                              std::string_view type, double step, std::optional<double> stop,
                                              std::string_view date_unit) {
    if (sheet >= ctx.wb.sheets.size()) return {};
    const Series rule{kind_of(type, date_unit), ctx.wb.date_system, step,
                      orlith_core::num::saturating_cast<std::int64_t>(step)};
    const std::uint32_t first = rows ? range.start.col : range.start.row;
    const std::uint32_t last = rows ? range.end.col : range.end.row;
    if (first == last) return {};
    // With rows set, a lane is a row and pos a column; otherwise they swap. The code below can
    // then ignore the direction.
    const auto cell_at = [&](std::uint32_t lane, std::uint32_t pos) {
        return rows ? CellRef{lane, pos} : CellRef{pos, lane};
    };

    auto obtained = ctx.sheet_mut(sheet);
    if (!obtained) return EngineError{EngineError::Message{"no such sheet"}};
    orlith_model::sheet::Sheet& s = *obtained.value();
    const std::uint32_t lanes_from = rows ? range.start.row : range.start.col;
    const std::uint32_t lanes_to = rows ? range.end.row : range.end.col;
    for (std::uint32_t lane = lanes_from; lane <= lanes_to; ++lane) {
        const CellRef origin = cell_at(lane, first);
        const auto value = s.value(origin.row, origin.col);
        // A lane that does not start with a number is skipped, and the others still fill.
        if (!value.is_number()) continue;
        const double start = value.as_number();
        const auto style = s.style_id(origin.row, origin.col);
        double current = start;
        for (std::uint32_t pos = first + 1; pos <= last; ++pos) {
            auto next = rule.next(start, current, std::int64_t{pos} - first);
            if (!next) return next.error();
            // The direction is read from the values, not from the sign of the step, since growth
            // can fall with a positive step: 8 times 0.5 is 4. The stop value itself is still
            // written. Start 1, step 2 and stop 6 write 3 and 5, and 7 ends the lane.
            const double v = next.value();
            // NaN passes neither test, so a series that lost its number runs on as #NUM!.
            if (stop && ((v >= current && v > *stop) || (v < current && v < *stop))) break;
            const CellRef at = cell_at(lane, pos);
            s.set_cell(at.row, at.col, orlith_model::cell::Cell{rounded_number(v), {}, style});
            ctx.changed.emplace_back(sheet, at);
            // The unrounded value is carried on, so the rounding applied to the cell does not
            // build up along the lane.
            current = v;
        }
    }
    return {};
}

}  // namespace orlith_engine::fill
