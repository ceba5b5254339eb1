/*
 * Computes the conditional sums, means, counts and extremes, such as SUMIF, COUNTIFS and MAXIFS.
 * if_numbers (one criterion) and ifs_numbers (several pairs) collect the numbers of the matching
 * cells, and sum_of, mean_of or extreme_of reduces that list; the counting functions need no list
 * of numbers. Matching cells come from the caller's index where one fits, otherwise from a scan or
 * from the mask built by criteria_mask. Both ways must give the same cells in the same row-major
 * order, because the first error met is the one returned. Arrays may hold less data than their
 * shape says, and the cells past it count as blanks.
 */
#include "orlith_functions/math/conditional.h"

#include <algorithm>
#include <optional>

#include "orlith_core/num.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/criterion.h"
#include "orlith_functions/lookup_index.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using criteria::Criterion;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// Stands in for cells past an array's data when a criterion is tested, so it must stay a default
// value.
const Value BLANK;

// The elements an argument holds as a range: a scalar stands for one.
std::size_t data_size(const Value& v) noexcept { return v.is_array() ? v.as_array().data.size() : 1; }

// SUMIF's and AVERAGEIF's value range: argument 2 unless it is absent or written empty.
const Value& if_values(std::span<const Arg> args) noexcept {
    // A reference to a blank cell is still used as the value range; only an argument written empty
    // falls back to the tested range.
    if (args.size() >= 3 && !(args[2].value.is_empty() && !args[2].from_ref)) return args[2].value;
    return args[0].value;
}

ErrorOr<double> sum_of(const ErrorOr<std::vector<double>>& numbers) {
    if (!numbers) return numbers.error();
    // Adding to -0.0 leaves every number unchanged, -0.0 included, whereas a start of 0.0 would
    // turn a sum of negative zeros into 0.0.
    double total = -0.0;
    for (const double x : numbers.value()) total += x;
    return total;
}

ErrorOr<double> mean_of(const ErrorOr<std::vector<double>>& numbers) {
    if (!numbers) return numbers.error();
    // An empty list has no mean, so it must leave before accurate_mean, whose result is unwrapped
    // unchecked.
    if (numbers.value().empty()) return CellError::Div0;
    return accurate_mean(numbers.value()).value();
}

// The largest (or smallest) number, 0 for none.
template <typename Better>
ErrorOr<double> extreme_of(const ErrorOr<std::vector<double>>& numbers, Better better) {
    if (!numbers) return numbers.error();
    const std::vector<double>& xs = numbers.value();
    if (xs.empty()) return 0.0;
    // Starting from the first number instead of 0 keeps all-negative lists right: the largest of
    // -5 and -2 is -2.
    double best = xs.front();
    for (const double x : xs)
        if (better(x, best)) best = x;
    return best;
}

// The positions an equality criterion meets among the cells of argument `arg`,
// from the caller's index of them; none when it keeps none.
std::optional<std::span<const std::uint32_t>> indexed(Ctx& ctx, std::size_t arg, const Array& range,
                                                      const Criterion& criterion) {
    // The index serves only equality criteria on ranges that hold all their cells; anything else
    // goes to the caller's slower way.
    if (!criterion.equality() || range.data.size() != cell_count(range)) return std::nullopt;
    LookupIndex* kept = ctx.lookup_index();
    const CriteriaIndex* index = kept ? kept->criteria_index(arg, range) : nullptr;
    if (!index) return std::nullopt;
    return index->matches(criterion, range);
}

// The cells meeting every pair from argument `first` on, from the shortest list an
// index gives of one pair; none when no pair has an index. Every range holds all
// its cells.
std::optional<std::vector<std::uint32_t>> indexed_cells(Ctx& ctx, std::span<const Arg> args, std::size_t first,
                                                        std::span<const Criterion> criteria) {
    std::optional<std::span<const std::uint32_t>> shortest;
    std::size_t chosen = 0;
    for (std::size_t j = 0; j < criteria.size(); ++j) {
        const auto positions = indexed(ctx, first + 2 * j, *util::as_array(args[first + 2 * j].value), criteria[j]);
        // Starting from the shortest list saves tests: with lists of 500 and 3 positions, only 3
        // cells are checked against the other pairs.
        if (positions && (!shortest || positions->size() < shortest->size())) {
            shortest = positions;
            chosen = j;
        }
    }
    // No index at all differs from an empty list, which means that no cell meets every pair.
    if (!shortest) return std::nullopt;
    std::vector<std::uint32_t> met;
    // The chosen pair is not tested again, as the index has already matched it. Reading data[k]
    // directly is why each range must be full.
    for (const std::uint32_t k : *shortest) {
        bool all = true;
        for (std::size_t j = 0; j < criteria.size() && all; ++j)
            all = j == chosen || criteria[j].matches(util::as_array(args[first + 2 * j].value)->data[k]);
        if (all) met.push_back(k);
    }
    return met;
}

ErrorOr<double> count_if(std::span<const Arg> args, Ctx& ctx) {
    if (args.size() < 2) return CellError::Value;
    const util::ArrayArg range = util::as_array(args[0].value);
    const ErrorOr<Criterion> criterion = Criterion::parse_arg(args[1].value);
    if (!criterion) return criterion.error();
    // An equality criterion never meets a blank, so the index's count is the whole answer.
    if (const auto met = indexed(ctx, 0, *range, criterion.value())) return static_cast<double>(met->size());
    const std::size_t cells = cell_count(*range);
    // With 10 cells and 6 held, six are tested one by one and the other four are added together if
    // a blank meets the criterion.
    const std::size_t held = std::min(cells, range->data.size());
    std::size_t count = 0;
    for (std::size_t k = 0; k < held; ++k) count += criterion.value().matches(range->data[k]);
    // Cells past a malformed array's data are blanks.
    if (held < cells && criterion.value().matches(BLANK)) count += cells - held;
    return static_cast<double>(count);
}

ErrorOr<double> count_ifs(std::span<const Arg> args, Ctx& ctx) {
    if (args.empty()) return CellError::Value;
    const util::ArrayArg grid = util::as_array(args[0].value);
    const ErrorOr<CriteriaMask> mask = criteria_mask(args, 0, grid->rows, grid->cols, ctx);
    if (!mask) return mask.error();
    // When met is set the mask is empty, so the list must be looked at first.
    if (mask.value().met) return static_cast<double>(mask.value().met->size());
    const std::vector<std::uint8_t>& met = mask.value().cells;
    const std::size_t count = static_cast<std::size_t>(std::count(met.begin(), met.end(), std::uint8_t{1}));
    return static_cast<double>(count + mask.value().blank_tail);
}

}  // namespace

ErrorOr<std::vector<double>> if_numbers(std::span<const Arg> args, Ctx& ctx) {
    if (args.size() < 2) return CellError::Value;
    const util::ArrayArg range = util::as_array(args[0].value);
    const ErrorOr<Criterion> criterion = Criterion::parse_arg(args[1].value);
    if (!criterion) return criterion.error();
    const util::ArrayArg values = util::as_array(if_values(args));

    std::vector<double> out;
    // Cells are paired by their offset from the top left corner, and only where both ranges reach:
    // 5 tested rows with 3 value rows use the first 3.
    const std::size_t rows = std::min(range->rows, values->rows);
    const std::size_t cols = std::min(range->cols, values->cols);
    // Only a full value range may take the index way, since at() is dereferenced there without a
    // null check.
    if (values->data.size() == cell_count(*values)) {
        if (const auto met = indexed(ctx, 0, *range, criterion.value())) {
            // The matched cells in the scan's order; a full value range has no end to stop at.
            for (const std::uint32_t k : *met) {
                // The position is split by the tested range's width, as the value range may be
                // wider or narrower: k = 7 with 3 columns is row 2, column 1.
                const std::size_t r = k / range->cols;
                const std::size_t c = k % range->cols;
                if (r >= rows || c >= cols) continue;
                const Value& v = *values->at(r, c);
                if (v.is_error()) return v.as_error();
                if (v.is_number()) out.push_back(v.as_number());
            }
            return out;
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const Value* v = values->at(r, c);
            // Row-major positions only grow, so past the data every later one is blank too.
            if (!v) return out;
            // Only numbers and errors are collected; whether others match makes no difference.
            if (!v->is_number() && !v->is_error()) continue;
            const Value* tested = range->at(r, c);
            if (!criterion.value().matches(tested ? *tested : BLANK)) continue;
            // An error counts only when its cell meets the criterion, and the first such error
            // ends the scan.
            if (v->is_error()) return v->as_error();
            out.push_back(v->as_number());
        }
    }
    return out;
}

// Gives the cells that meet all pairs, either as a list of positions in met or as one byte per
// held cell plus blank_tail, the number of matching cells after them. Every criteria range must
// have exactly the given rows and columns.
ErrorOr<CriteriaMask> criteria_mask(std::span<const Arg> args, std::size_t first, std::size_t rows,
                                    std::size_t cols, Ctx& ctx) {
    const std::size_t n = first < args.size() ? args.size() - first : 0;
    // Ranges and criteria come in twos, so none at all or one left over is an error.
    if (n == 0 || n % 2 != 0) return CellError::Value;

    // The mask ends where the longest criteria range's data ends; beyond it every
    // criteria cell is blank, so one test per pair settles the whole tail.
    const std::size_t cells = orlith_core::num::checked_mul(rows, cols).value_or(SIZE_MAX);
    std::size_t held = 0;
    for (std::size_t i = first; i < args.size(); i += 2) held = std::max(held, data_size(args[i].value));
    // The limit keeps cells - held from wrapping. A range of 1,000,000 cells with 100 held needs a
    // mask of only 100 bytes and a tail of 999,900.
    held = std::min(held, cells);
    std::vector<Criterion> criteria;
    criteria.reserve(n / 2);
    bool full = true;
    for (std::size_t i = first; i < args.size(); i += 2) {
        const util::ArrayArg range = util::as_array(args[i].value);
        if (range->rows != rows || range->cols != cols) return CellError::Value;
        full = full && range->data.size() == cells;
        // A single pair can fail on its criterion, as in count_if; with several pairs the
        // truncated parse is used, which has no error to return here.
        if (n == 2) {
            ErrorOr<Criterion> parsed = Criterion::parse_arg(args[i + 1].value);
            if (!parsed) return parsed.error();
            criteria.push_back(std::move(parsed).value());
        } else {
            criteria.push_back(Criterion::parse_arg_truncated(args[i + 1].value));
        }
    }
    if (full)
        if (auto met = indexed_cells(ctx, args, first, criteria)) return CriteriaMask{{}, 0, std::move(met)};

    // Every cell starts as met and each pair can only clear cells, so the order of the pairs does
    // not change the result.
    CriteriaMask mask{std::vector<std::uint8_t>(held, 1), cells - held, std::nullopt};
    for (std::size_t j = 0; j < criteria.size(); ++j) {
        const util::ArrayArg range = util::as_array(args[first + 2 * j].value);
        // held follows the longest range, so a shorter one is read through element rather than
        // from its data directly.
        for (std::size_t k = 0; k < held; ++k)
            if (mask.cells[k] && !criteria[j].matches(element(*range, k))) mask.cells[k] = 0;
        // The tail stands or falls as a whole, because all its criteria cells are blank: one pair
        // that refuses a blank empties it.
        if (mask.blank_tail > 0 && !criteria[j].matches(BLANK)) mask.blank_tail = 0;
    }
    return mask;
}

ErrorOr<std::vector<double>> ifs_numbers(std::span<const Arg> args, Ctx& ctx) {
    if (args.empty()) return CellError::Value;
    const util::ArrayArg values = util::as_array(args[0].value);
    // The value range comes first and the pairs start at argument 1. Their shapes must equal its
    // own, which lets one position k serve both.
    const ErrorOr<CriteriaMask> mask = criteria_mask(args, 1, values->rows, values->cols, ctx);
    if (!mask) return mask.error();
    if (mask.value().met) {
        std::vector<double> out;
        for (const std::uint32_t k : *mask.value().met) {
            const Value& v = element(*values, k);
            if (v.is_number()) out.push_back(v.as_number());
            else if (v.is_error()) return v.as_error();
        }
        return out;
    }

    const std::vector<std::uint8_t>& met = mask.value().cells;
    const bool tail_met = mask.value().blank_tail > 0;
    std::vector<double> out;
    // Values past the held data are blank and add nothing, so the loop can end there.
    const std::size_t held = std::min(cell_count(*values), values->data.size());
    for (std::size_t k = 0; k < held; ++k) {
        // Values may reach past the mask: with 100 mask bytes and 150 held values, positions 100
        // to 149 all follow the tail.
        if (!(k < met.size() ? met[k] != 0 : tail_met)) continue;
        const Value& v = values->data[k];
        if (v.is_number()) out.push_back(v.as_number());
        else if (v.is_error()) return v.as_error();
    }
    return out;
}

Value sumif(std::span<const Arg> args, Ctx& ctx) { return finish_number(sum_of(if_numbers(args, ctx))); }
Value averageif(std::span<const Arg> args, Ctx& ctx) { return finish_number(mean_of(if_numbers(args, ctx))); }
Value sumifs(std::span<const Arg> args, Ctx& ctx) { return finish_number(sum_of(ifs_numbers(args, ctx))); }
Value averageifs(std::span<const Arg> args, Ctx& ctx) { return finish_number(mean_of(ifs_numbers(args, ctx))); }

// MAXIFS and MINIFS give 0 when no number meets the criteria, where AVERAGEIFS gives Div0.
Value maxifs(std::span<const Arg> args, Ctx& ctx) {
    return finish_number(extreme_of(ifs_numbers(args, ctx), [](double x, double best) { return x > best; }));
}

Value minifs(std::span<const Arg> args, Ctx& ctx) {
    return finish_number(extreme_of(ifs_numbers(args, ctx), [](double x, double best) { return x < best; }));
}

Value countif(std::span<const Arg> args, Ctx& ctx) { return finish_number(count_if(args, ctx)); }
Value countifs(std::span<const Arg> args, Ctx& ctx) { return finish_number(count_ifs(args, ctx)); }

}  // namespace orlith_functions::math
