/*
 * Evaluates VLOOKUP, HLOOKUP, LOOKUP, MATCH, XMATCH and XLOOKUP. Each body reads the key with
 * read_key, checks shapes and modes, gets a 0-based position from a search, and turns it into a
 * cell, a slice or a 1-based number. Exact searches ask the caller's index first through indexed
 * and fall back to a scan; approximate ones go straight to bisection. The order of the checks
 * decides which error wins when several apply, and the public wrappers pass each body's outcome
 * through util::finish.
 */
#include <cmath>
#include <vector>

#include "lookup/rows.h"
#include "orlith_core/num.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/lookup_index.h"
#include "orlith_functions/util.h"
#include "orlith_functions/wildcard.h"

namespace orlith_functions::lookup_family {
namespace {

using orlith_core::value::CellError;

// A found cell as a result: a blank (or a cell missing from a malformed array) is 0.
Value found_value(const Value* v) { return v && !v->is_empty() ? *v : Value::number(0); }

// A row or column as the list a search runs over.
bool one_dimensional(const Array& a) noexcept { return a.rows == 1 || a.cols == 1; }
// A single cell counts as a row. A block with several rows and columns gives its first column,
// which the three-argument LOOKUP searches.
Line elements(const Array& a) noexcept { return a.rows == 1 ? Line::row(a, 0) : Line::column(a, 0); }

// An exact search of row (across) or column 0 of argument `arg`, answered by the
// caller's index of it: the first (or last) equal position. None when the caller
// keeps no index or the key reads wildcards.
std::optional<std::optional<std::size_t>> indexed(Ctx& ctx, std::size_t arg, const Array& a, bool across,
                                                  const Value& key, bool wildcards, bool last) {
    // The outer optional tells whether the index could answer, the inner one whether the key was
    // found. Keys of other kinds are left to the scan.
    if (!key.is_number() && !key.is_text() && !key.is_bool()) return std::nullopt;
    if (wildcards && key.is_text() && criteria::has_wildcards(key.as_text().view())) return std::nullopt;
    LookupIndex* kept = ctx.lookup_index();
    const LineIndex* index = kept ? kept->line_index(arg, a, across, 0) : nullptr;
    if (!index) return std::nullopt;
    const auto span = index->find(key, across ? Line::row(a, 0) : Line::column(a, 0));
    // The index has answered that the key is absent. Returning nullopt here would read as no index
    // and start a needless scan.
    if (!span) return std::optional<std::size_t>();
    return std::optional<std::size_t>(last ? span->last : span->first);
}

// The exact search of VLOOKUP, HLOOKUP and MATCH (wildcards when the key holds them).
std::optional<std::size_t> exact(Ctx& ctx, std::size_t arg, const Array& a, bool across, const Value& key) {
    // Wildcards are on, so a text key holding them skips the index and is matched by find_exact.
    if (auto found = indexed(ctx, arg, a, across, key, true, false)) return *found;
    return find_exact(key, across ? Line::row(a, 0) : Line::column(a, 0));
}

// The search of XMATCH and XLOOKUP over the row or column of argument 1.
ErrorOr<std::optional<std::size_t>> xsearch_arg(Ctx& ctx, const Array& a, const Value& key, std::int64_t match_mode,
                                                std::int64_t search_mode) {
    // Only plain equality in a linear direction can use the index: forward takes the first equal
    // position, backward the last. Wildcard characters are literal in mode 0, hence the false.
    // Other modes, invalid ones included, go on to xsearch, which rejects bad numbers.
    if (match_mode == 0 && (search_mode == 1 || search_mode == -1))
        if (auto found = indexed(ctx, 1, a, a.rows == 1, key, false, search_mode == -1)) return *found;
    return xsearch(key, elements(a), match_mode, search_mode);
}

ErrorOr<std::int64_t> mode(std::span<const Arg> args, std::size_t i, std::int64_t fallback) {
    return given(args, i) ? util::int_(args, i) : fallback;
}

// A row (by_row) or column of R as a result: one value alone, else a 1 x n or n x 1 array.
Value slice(const Array& r, std::size_t i, bool by_row) {
    std::vector<Value> values = by_row ? row(r, i) : column(r, i);
    // A lone blank becomes 0 through found_value, while blanks within a longer slice are copied as
    // they are.
    if (values.size() == 1) return found_value(&values.front());
    return Value::from(by_row ? Array::row(std::move(values)) : Array::column(std::move(values)));
}

ErrorOr<Value> lookup_body(std::span<const Arg> args) {
    ErrorOr<Value> key = read_key(args);
    if (!key) return key;
    const util::ArrayArg a = util::as_array(args[1].value);
    if (args.size() == 2) {
        // Array form: the longer side is searched, the result comes from the far edge.
        const bool across = a->cols > a->rows;
        // A square array is searched down its first column, as across needs strictly more columns
        // than rows.
        const Line list = across ? Line::row(*a, 0) : Line::column(*a, 0);
        const auto found = bsearch_last(key.value(), list, false);
        if (!found) return CellError::NA;
        // With 2 rows and 3 columns, row 0 is searched and the result is read from row 1 in the
        // found column.
        return across ? found_value(a->at(a->rows - 1, *found)) : found_value(a->at(*found, a->cols - 1));
    }
    const Line list = elements(*a);
    const auto found = bsearch_last(key.value(), list, false);
    if (!found) return CellError::NA;
    // An error in the result argument shows only after a successful search; a key that is not
    // found gives NA first.
    if (args[2].value.is_error()) return args[2].value.as_error();
    const util::ArrayArg r = util::as_array(args[2].value);
    // A result row or column is read at the found position, a block in its first column.
    const bool vector = r->rows == 1 || r->cols == 1;
    const std::size_t length = vector ? (r->rows == 1 ? r->cols : r->rows) : r->rows;
    // A result row or column needs only to reach the found position, whatever its direction, but a
    // block needs at least as many rows as the list has values: 5 rows for a list of 6 give NA
    // even for position 0.
    if (vector ? *found >= length : length < list.size()) return CellError::NA;
    return found_value(r->rows == 1 ? r->at(0, *found) : r->at(*found, 0));
}

ErrorOr<Value> match_body(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Value> key = read_key(args);
    if (!key) return key;
    const util::ArrayArg a = util::as_array(args[1].value);
    if (!one_dimensional(*a)) return CellError::NA;
    const Line list = elements(*a);
    const ErrorOr<double> type = util::opt_num(args, 2, 1);
    if (!type) return type.error();
    std::optional<std::size_t> found;
    // Only the sign of the type counts, so 0.5 acts as 1: positive expects ascending values,
    // negative descending ones, and zero searches for equality in any order.
    if (type.value() > 0) found = bsearch_last(key.value(), list, false);
    else if (type.value() < 0) found = bsearch_last(key.value(), list, true);
    else found = exact(ctx, 1, *a, a->rows == 1, key.value());
    if (!found) return CellError::NA;
    return Value::number(static_cast<double>(*found + 1));
}

ErrorOr<Value> xmatch_body(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Value> key = read_key(args);
    if (!key) return key;
    const util::ArrayArg a = util::as_array(args[1].value);
    if (!one_dimensional(*a)) return CellError::Value;
    const ErrorOr<std::int64_t> match_mode = mode(args, 2, 0);
    if (!match_mode) return match_mode.error();
    const ErrorOr<std::int64_t> search_mode = mode(args, 3, 1);
    if (!search_mode) return search_mode.error();
    const auto found = xsearch_arg(ctx, *a, key.value(), match_mode.value(), search_mode.value());
    if (!found) return found.error();
    if (!found.value()) return CellError::NA;
    return Value::number(static_cast<double>(*found.value() + 1));
}

ErrorOr<Value> xlookup_body(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Value> key = read_key(args);
    if (!key) return key;
    // Unlike in LOOKUP, an error in the return array is reported before any search.
    if (args[2].value.is_error()) return args[2].value.as_error();
    const util::ArrayArg l = util::as_array(args[1].value);
    if (!one_dimensional(*l)) return CellError::Value;
    const util::ArrayArg r = util::as_array(args[2].value);
    bool by_row = false;
    // A column list needs a return array with as many rows and yields one of its rows; a row list
    // works the same way with columns. A 1 x 1 list can only be found at 0, so it takes a single
    // row or a single column whole and refuses a block.
    if (l->cols == 1 && l->rows > 1) {
        if (r->rows != l->rows) return CellError::Value;
        by_row = true;
    } else if (l->rows == 1 && l->cols > 1) {
        if (r->cols != l->cols) return CellError::Value;
    } else if (r->rows == 1) {
        by_row = true;
    } else if (r->cols != 1) {
        return CellError::Value;
    }
    const ErrorOr<std::int64_t> match_mode = mode(args, 4, 0);
    if (!match_mode) return match_mode.error();
    const ErrorOr<std::int64_t> search_mode = mode(args, 5, 1);
    if (!search_mode) return search_mode.error();
    const auto found = xsearch_arg(ctx, *l, key.value(), match_mode.value(), search_mode.value());
    if (!found) return found.error();
    if (!found.value()) {
        // The fallback is handed back as given, without turning a blank into 0 here.
        if (given(args, 3)) return args[3].value;
        return CellError::NA;
    }
    return slice(*r, *found.value(), by_row);
}

}  // namespace

bool given(std::span<const Arg> args, std::size_t i) noexcept {
    // An argument written empty counts as absent, but a reference to a blank cell counts as given.
    return i < args.size() && (!args[i].value.is_empty() || args[i].from_ref);
}

ErrorOr<Value> read_key(std::span<const Arg> args) {
    if (args.empty()) return CellError::Value;
    const Value& key = util::top_left(args[0].value);
    // The key's own error comes before that of the searched argument. A blank key searches for 0.
    if (key.is_error()) return key.as_error();
    if (args.size() > 1 && args[1].value.is_error()) return args[1].value.as_error();
    return key.is_empty() ? Value::number(0) : key;
}

ErrorOr<Value> vh_lookup(std::span<const Arg> args, bool vertical, Ctx& ctx) {
    ErrorOr<Value> key = read_key(args);
    if (!key) return key;
    const util::ArrayArg table = util::as_array(args[1].value);
    const ErrorOr<double> index = util::num(args, 2);
    if (!index) return index.error();
    // The index is tested before truncation, so 0.5 gives Value, while 2.9 becomes column or row
    // 2.
    if (index.value() < 1) return CellError::Value;
    // Saturation keeps a huge index from overflowing the cast; it then fails the size check below
    // with Ref.
    const auto at = orlith_core::num::saturating_cast<std::size_t>(std::trunc(index.value()));
    const ErrorOr<bool> approximate = util::opt_bool(args, 3, true);
    if (!approximate) return approximate.error();
    if (at > (vertical ? table->cols : table->rows)) return CellError::Ref;

    const Line list = vertical ? Line::column(*table, 0) : Line::row(*table, 0);
    // The approximate search, also the default, expects the first column or row in ascending
    // order; the exact one takes any order.
    const auto found = approximate.value() ? bsearch_last(key.value(), list, false)
                                           : exact(ctx, 1, *table, !vertical, key.value());
    if (!found) return CellError::NA;
    return found_value(vertical ? table->at(*found, at - 1) : table->at(at - 1, *found));
}

Value vlookup(std::span<const Arg> args, Ctx& ctx) { return util::finish(vh_lookup(args, true, ctx)); }
Value hlookup(std::span<const Arg> args, Ctx& ctx) { return util::finish(vh_lookup(args, false, ctx)); }
Value lookup_vector(std::span<const Arg> args, Ctx&) { return util::finish(lookup_body(args)); }
Value match(std::span<const Arg> args, Ctx& ctx) { return util::finish(match_body(args, ctx)); }
Value xmatch(std::span<const Arg> args, Ctx& ctx) { return util::finish(xmatch_body(args, ctx)); }
Value xlookup(std::span<const Arg> args, Ctx& ctx) { return util::finish(xlookup_body(args, ctx)); }

}  // namespace orlith_functions::lookup_family
