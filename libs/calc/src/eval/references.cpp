/*
 * Resolves references to areas, reads areas as values, and evaluates OFFSET, INDEX and XLOOKUP so
 * that they can return a reference and not just the values in it. Reading goes through area_value,
 * which clips large areas to the used part of the sheet before applying the size cap. INDEX
 * settles each position in index_one, and XLOOKUP gets a position from XMATCH and moves within the
 * return area. Area rows and columns are zero-based with inclusive ends, while positions given to
 * the functions count from 1, so conversions subtract 1.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/fn_ctx.h"
#include "orlith_calc/eval/operators.h"
#include "orlith_core/num.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/lift.h"
#include "orlith_functions/registry.h"

namespace orlith_calc::eval {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::num::saturating_cast;
using orlith_core::value::ErrorOr;
using orlith_formula::ast::SheetSel;

namespace {

// Addition overflows only when both operands have the same sign, so the sign of b alone tells
// which limit to return.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// A position argument of INDEX as a whole number.
ErrorOr<double> whole(const Value& v) {
    const ErrorOr<double> x = v.to_number();
    if (!x) return x;
    if (!std::isfinite(x.value())) return CellError::Num;
    return std::trunc(x.value());
}

}  // namespace

// Moves the reference by the evaluator's shift, then pairs the range with its sheet. A span over
// several sheets gives one area per sheet in workbook order; a sheet name that is not found gives
// CellError::Ref.
Ev Evaluator::reference_areas(const orlith_formula::ast::Reference& ref) {
    const RangeRef range = ref.kind.moved(shift).range();
    std::uint32_t first = sheet;
    std::uint32_t last = sheet;
    if (ref.sheet.kind() != SheetSel::Current) {
        const auto& wb = host.workbook();
        const auto a = wb.sheet_index(ref.sheet.first());
        if (!a) return CellError::Ref;
        first = last = static_cast<std::uint32_t>(*a);
        if (ref.sheet.kind() == SheetSel::Span) {
            const auto b = wb.sheet_index(ref.sheet.last());
            if (!b) return CellError::Ref;
            last = static_cast<std::uint32_t>(*b);
            // A span may name its sheets in either order, and the loop below needs first <= last.
            if (first > last) std::swap(first, last);
        }
    }
    if (first == last) return Area{range, first};
    Areas areas;
    for (std::uint32_t s = first; s <= last; ++s) areas.push_back({range, s});
    return areas;
}

// Small areas keep their full shape; only those above DIRECT_READ_CELLS are cut down.
Area Evaluator::clipped(const Area& area) {
    if (area.cells() <= DIRECT_READ_CELLS) return area;
    return clip_to_used(area);
}

// Cuts the far end back to the last used row and column but never moves the start, so a position
// within the clipped area still means the same cell in the original one. Rows 5 to 1000 with the
// last used row at 200 become 5 to 200.
Area Evaluator::clip_to_used(const Area& area) {
    if (!host.workbook().sheet(area.sheet)) return area;
    Area out = area;
    const auto used = host.used_range(area.sheet);
    // A sheet with nothing used shrinks the area to its first cell, because an area can't be
    // empty.
    if (!used) {
        out.range.end = out.range.start;
        return out;
    }
    // The lower bound of the clamp keeps the end from passing above the start when the area lies
    // wholly beyond the used cells.
    out.range.end.row = std::clamp(used->end.row, area.range.start.row, area.range.end.row);
    out.range.end.col = std::clamp(used->end.col, area.range.start.col, area.range.end.col);
    return out;
}

Value Evaluator::area_value(const Area& area) {
    if (area.is_cell()) return host.cell_value(area.sheet, area.range.start.row, area.range.start.col);
    const Area a = clipped(area);
    // Tested after clipping, so a whole-column reference fails only if its used part is too big.
    if (a.cells() > MAX_AREA_CELLS) return Value::error(CellError::Num);
    return host.range_array(a.sheet, a.range);
}

// Moves and resizes a reference without reading its cells. OFFSET(B3,2,0,-3,1) moves the corner
// from row index 2 to 4, then reaches back to 2, giving B3:B5.
Ev Evaluator::offset(std::span<const Expr> args) {
    // Noted before any check, so a call that ends in an error is noted too.
    host.note_volatile();
    if (args.size() < 3 || args.size() > 5) return CellError::Value;
    const Ev base = eval(args[0]);
    if (base.is_error()) return base;
    const Area* area = base.single_area();
    if (!area) return CellError::Value;
    // Fallbacks for rows, columns, height and width, in argument order: no move, and the base's
    // own size.
    const double defaults[4] = {0, 0, static_cast<double>(area->rows()), static_cast<double>(area->cols())};
    std::int64_t n[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const Value v = arg_num(args, i + 1, defaults[i]);
        if (v.is_error()) return v;
        // Saturating here and in the additions below lets huge arguments fail the grid check
        // instead of wrapping round into a valid cell.
        n[i] = saturating_cast<std::int64_t>(std::trunc(v.as_number()));
    }
    const auto [rows, cols, height, width] = n;
    if (height == 0 || width == 0) return CellError::Ref;
    // A negative size reaches back from the moved corner, which it includes.
    const auto span = [](std::int64_t corner, std::int64_t size) {
        const std::int64_t far = saturating_add(corner, size > 0 ? size - 1 : size + 1);
        return std::pair{std::min(corner, far), std::max(corner, far)};
    };
    const auto [top, bottom] = span(saturating_add(area->range.start.row, rows), height);
    const auto [left, right] = span(saturating_add(area->range.start.col, cols), width);
    // Must come before the narrowing to 32 bits, which would turn a negative corner into a large
    // index.
    if (top < 0 || left < 0 || bottom > MAX_ROW || right > MAX_COL) return CellError::Ref;
    const auto u32 = [](std::int64_t x) { return static_cast<std::uint32_t>(x); };
    return Area{{{u32(top), u32(left)}, {u32(bottom), u32(right)}}, area->sheet};
}

// Evaluates the target once, then picks from it by row, column and area number. Plain positions
// can return a reference; an array of positions gives an array of values, one pick for each
// element.
Ev Evaluator::index(std::span<const Expr> args) {
    if (args.empty() || args.size() > 4) return CellError::Value;
    const Ev target = eval(args[0]);
    const auto position = [&](std::size_t i) -> std::optional<Value> {
        if (i >= args.size() || args[i].is(Expr::Kind::Missing)) return std::nullopt;
        return value(args[i]);
    };
    const std::optional<Value> row = position(1);
    const std::optional<Value> col = position(2);
    const Value area = arg_num(args, 3, 1);
    if (area.is_error()) return area;
    const double k = std::trunc(area.as_number());
    // Counts arguments as written, so a Missing third argument makes this false and the position
    // is then a row.
    const bool single = args.size() == 2;

    if ((row && row->is_array()) || (col && col->is_array())) {
        const Value r = row ? *row : Value::number(0);
        const Value c = col ? *col : Value::number(0);
        const auto dims = [](const Value& v) {
            return v.is_array() ? std::pair{v.as_array().rows, v.as_array().cols} : std::pair<std::size_t, std::size_t>{1, 1};
        };
        // The two position arrays are stretched to a common shape: a 2 by 1 array of rows with a 1
        // by 3 array of columns gives 2 by 3 picks.
        const std::size_t rows = std::max(dims(r).first, dims(c).first);
        const std::size_t cols = std::max(dims(r).second, dims(c).second);
        // The product is checked before it is used to reserve memory.
        const auto cells = orlith_core::num::checked_mul<std::uint64_t>(rows, cols);
        if (!cells || *cells > MAX_AREA_CELLS) return CellError::Num;
        std::vector<Value> out;
        out.reserve(rows * cols);
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t j = 0; j < cols; ++j) {
                const ErrorOr<double> ri = whole(broadcast_at(r, i, j));
                const ErrorOr<double> ci = whole(broadcast_at(c, i, j));
                if (!ri) out.push_back(Value::error(ri.error()));
                else if (!ci) out.push_back(Value::error(ci.error()));
                else {
                    Value v = deref(index_one(target, ri.value(), ci.value(), k, single));
                    if (v.is_array()) {
                        const Array& a = v.as_array();
                        // An array element can hold just one value, so a pick of a whole row or
                        // column, as from position 0, becomes CellError::Calc unless it has
                        // exactly one cell.
                        v = a.data.size() == 1 ? a.data.front() : Value::error(CellError::Calc);
                    }
                    out.push_back(std::move(v));
                }
            }
        }
        auto array = Array::make(rows, cols, std::move(out));
        if (!array) return CellError::Value;
        return Value::from(std::move(*array));
    }

    const ErrorOr<double> r = row ? whole(*row) : ErrorOr<double>(0.0);
    const ErrorOr<double> c = col ? whole(*col) : ErrorOr<double>(0.0);
    if (!r) return r.error();
    if (!c) return c.error();
    return index_one(target, r.value(), c.value(), k, single);
}

// Makes one pick. The callers pass r and c already truncated, and 0 means the whole of that axis.
// References and arrays follow the same rules, but a reference gives back an area.
Ev Evaluator::index_one(const Ev& target, double r, double c, double k, bool single_index) {
    if (r < 0 || c < 0) return CellError::Value;
    if (target.is_lambda()) return CellError::Value;
    if (target.is_ref()) {
        const Areas& areas = target.as_areas();
        const double number = k == 0 ? 1 : k;
        if (number < 1 || number > static_cast<double>(areas.size())) return CellError::Ref;
        const Area& a = areas[static_cast<std::size_t>(number) - 1];
        // Callers have checked that n is at least 1 and within the area, so the cast and the
        // subtraction can't go wrong.
        const auto at = [](std::uint32_t start, double n) { return start + static_cast<std::uint32_t>(n) - 1; };
        RangeRef out = a.range;
        // In a one-row area a lone position counts along the columns: INDEX(B2:E2,3) is D2.
        if (single_index && a.rows() == 1) {
            if (r > static_cast<double>(a.cols())) return CellError::Ref;
            if (r > 0) out.start.col = out.end.col = at(a.range.start.col, r);
            return Area{out, a.sheet};
        }
        if (r > static_cast<double>(a.rows()) || c > static_cast<double>(a.cols())) return CellError::Ref;
        // An axis whose position is 0 keeps its full extent, so INDEX(A1:C5,0,2) is B1:B5.
        if (r > 0) out.start.row = out.end.row = at(a.range.start.row, r);
        if (c > 0) out.start.col = out.end.col = at(a.range.start.col, c);
        return Area{out, a.sheet};
    }
    const Value& v = target.as_value();
    if (v.is_error()) return v;
    // A value is a single area, number 1 (0 counts as 1, as for references).
    if (k != 0 && k != 1) return CellError::Ref;
    if (!v.is_array()) {
        // A lone value acts as a 1 by 1 array, where 0 and 1 both select it.
        if (r <= 1 && c <= 1) return v;
        return CellError::Ref;
    }
    const Array& a = v.as_array();
    const auto pick = [&](std::size_t r0, std::size_t c0) {
        const Value* e = a.at(r0, c0);
        return e ? *e : Value();
    };
    // Copies out one full row or column, with fixed as its zero-based index.
    const auto line = [&](bool whole_row, std::size_t fixed) {
        const std::size_t n = whole_row ? a.cols : a.rows;
        std::vector<Value> out;
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) out.push_back(whole_row ? pick(fixed, i) : pick(i, fixed));
        return Value::from(whole_row ? Array::row(std::move(out)) : Array::column(std::move(out)));
    };
    if (single_index && a.rows == 1) {
        if (r > static_cast<double>(a.cols)) return CellError::Ref;
        if (r == 0) return line(true, 0);
        return pick(0, static_cast<std::size_t>(r) - 1);
    }
    if (r > static_cast<double>(a.rows) || c > static_cast<double>(a.cols)) return CellError::Ref;
    if (r == 0 && c == 0) return v;
    if (r == 0) return line(false, static_cast<std::size_t>(c) - 1);
    if (c == 0) return line(true, static_cast<std::size_t>(r) - 1);
    return pick(static_cast<std::size_t>(r) - 1, static_cast<std::size_t>(c) - 1);
}

// Handles the case where both lookup and return arguments are single areas, so that the result is
// a reference into the return area. Other shapes, an array key and a wrong number of arguments go
// to the built-in version.
Ev Evaluator::xlookup(std::span<const Expr> args) {
    if (args.size() < 3 || args.size() > 6) return builtin("XLOOKUP", args);
    const Ev lookup = eval(args[1]);
    const Ev ret = eval(args[2]);
    const Area* in = lookup.single_area();
    const Area* out = ret.single_area();
    const orlith_functions::FnSpec* xmatch = orlith_functions::lookup("XMATCH");
    if (!in || !out || !xmatch) return builtin("XLOOKUP", args);
    const Value key = value(args[0]);
    // The lookup area must be one line of more than one cell, and the return area must match its
    // length. A single-cell lookup area therefore takes the built-in path.
    const bool vertical = in->cols() == 1 && in->rows() > 1 && out->rows() == in->rows();
    const bool horizontal = in->rows() == 1 && in->cols() > 1 && out->cols() == in->cols();
    if (key.is_array() || (!vertical && !horizontal)) return builtin("XLOOKUP", args);

    std::vector<orlith_functions::Arg> xargs;
    xargs.push_back({key, false});
    // This may be clipped, but clipping keeps the start, so the position found still counts from
    // the first cell of the lookup area.
    xargs.push_back({area_value(*in), true});
    // Starts at 4 to skip the not-found argument, which XMATCH does not take.
    for (std::size_t i = 4; i < args.size(); ++i) {
        const Ev e = eval(args[i]);
        Value v = deref(e);
        // An omitted match mode followed by a search mode is passed as 0, its default, so that the
        // search mode keeps its place.
        if (i == 4 && args[i].is(Expr::Kind::Missing) && args.size() > 5) v = Value::number(0);
        xargs.push_back({std::move(v), e.is_ref()});
    }
    if (xargs.size() < xmatch->min || xargs.size() > xmatch->max) return CellError::Value;
    FnCtx ctx(*this);
    ctx.arg_area.emplace(1, *in);
    const Value found = orlith_functions::lift::call_lifted(*xmatch, xargs, ctx);
    if (found.is_number()) {
        const double p = found.as_number();
        // Written as a negation so that NaN is refused as well; a position below 1 would make step
        // wrap.
        if (!(p >= 1)) return CellError::Value;
        const auto step = saturating_cast<std::uint32_t>(p) - 1;
        RangeRef r = out->range;
        // Only the searched axis is narrowed, so a return area several columns wide gives the
        // whole matching row. Position 3 in D2:E9 makes step 2 and yields D4:E4.
        if (vertical) r.start.row = r.end.row = out->range.start.row + step;
        else r.start.col = r.end.col = out->range.start.col + step;
        return Area{r, out->sheet};
    }
    if (found.is_error()) {
        // The not-found argument is evaluated only here, when nothing matched; other errors are
        // returned unchanged.
        if (found.as_error() == CellError::NA && args.size() > 3 && !args[3].is(Expr::Kind::Missing))
            return eval(args[3]);
        return found;
    }
    return CellError::Value;
}

}  // namespace orlith_calc::eval
