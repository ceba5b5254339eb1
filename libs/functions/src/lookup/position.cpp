/*
 * Implements functions about position: picking from an array by row and column, measuring or
 * transposing one, and writing a cell address as text. The two longer ones live in bodies that
 * return either a value or an error, which their public wrappers pass to util::finish. Positions
 * are counted from 1 for the user and shifted to 0 for array access and column letters.
 */
#include <cmath>
#include <string>
#include <vector>

#include "lookup/rows.h"
#include "orlith_core/addr.h"
#include "orlith_core/num.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/util.h"

namespace orlith_functions::lookup_family {
namespace {

using orlith_core::value::CellError;

constexpr std::int64_t MAX_ROW = 1'048'576;
constexpr std::int64_t MAX_COL = 16'384;

// An omitted position reads as 0, which index_body takes to mean the whole row or column.
ErrorOr<double> position(std::span<const Arg> args, std::size_t i) { return given(args, i) ? util::num(args, i) : 0.0; }

// Expects at least one argument. Errors are reported in argument order, and the range checks come
// after all the arguments have been read.
ErrorOr<Value> index_body(std::span<const Arg> args) {
    if (args[0].value.is_error()) return args[0].value.as_error();
    const util::ArrayArg a = util::as_array(args[0].value);
    const ErrorOr<double> row_num = position(args, 1);
    if (!row_num) return row_num.error();
    const ErrorOr<double> col_num = position(args, 2);
    if (!col_num) return col_num.error();
    if (given(args, 3)) {
        const ErrorOr<double> area = util::num(args, 3);
        if (!area) return area.error();
        // Just one area is supported; 1.9 truncates to 1 and is accepted, while 2 gives #REF!.
        if (std::trunc(area.value()) != 1) return CellError::Ref;
    }
    // Tested before truncation, so -0.5 is refused instead of turning into 0.
    if (row_num.value() < 0 || col_num.value() < 0) return CellError::Value;
    // Fractions are dropped, so 2.9 selects row 2. The cast saturates, so a huge number stays huge
    // and fails the bounds check below.
    auto r = orlith_core::num::saturating_cast<std::size_t>(std::trunc(row_num.value()));
    auto c = orlith_core::num::saturating_cast<std::size_t>(std::trunc(col_num.value()));
    // A single row is indexed by its one position argument.
    if (args.size() == 2 && a->rows == 1 && a->cols >= 2) {
        // For a 1 x 5 array and position 3, r = 3 and c = 0 become r = 1 and c = 3. Without the
        // swap, row 3 would be out of range.
        c = r;
        r = 1;
    }
    if (r > a->rows || c > a->cols) return CellError::Ref;

    if (r >= 1 && c >= 1) {
        const Value* v = a->at(r - 1, c - 1);
        return v ? *v : Value();
    }
    if (r >= 1 || c >= 1) {
        // Exactly one of r and c is 0 here, so the other selects a full row or column; a lone
        // element is returned as a plain value.
        std::vector<Value> values = r >= 1 ? row(*a, r - 1) : column(*a, c - 1);
        if (values.size() == 1) return std::move(values.front());
        return Value::from(r >= 1 ? Array::row(std::move(values)) : Array::column(std::move(values)));
    }
    // Both positions are 0, which selects the whole array.
    return args[0].value.is_array() ? args[0].value : Value::from(*a);
}

ErrorOr<Value> address_body(std::span<const Arg> args) {
    const ErrorOr<double> row_num = util::num(args, 0);
    if (!row_num) return row_num.error();
    const ErrorOr<double> col_num = util::num(args, 1);
    if (!col_num) return col_num.error();
    // Left out, this defaults to 1, both parts absolute; the style flag below defaults to letters
    // and numbers.
    const ErrorOr<std::int64_t> abs_num = given(args, 2) ? util::int_(args, 2) : std::int64_t{1};
    if (!abs_num) return abs_num.error();
    const ErrorOr<bool> a1 = given(args, 3) ? util::boolean(args, 3) : true;
    if (!a1) return a1.error();

    const auto r = orlith_core::num::saturating_cast<std::int64_t>(std::trunc(row_num.value()));
    const auto c = orlith_core::num::saturating_cast<std::int64_t>(std::trunc(col_num.value()));
    const std::int64_t abs = abs_num.value();
    if (r < 1 || r > MAX_ROW || c < 1 || c > MAX_COL || abs < 1 || abs > 4) return CellError::Value;
    // For row 2 and column 3, the codes 1 to 4 give $C$2, C$2, $C2 and C2; in the other style,
    // code 2 gives R2C[3].
    const bool row_absolute = abs == 1 || abs == 2;
    const bool col_absolute = abs == 1 || abs == 3;

    std::string out;
    if (a1.value()) {
        if (col_absolute) out += '$';
        out += orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(c - 1));
        if (row_absolute) out += '$';
        out += std::to_string(r);
    } else {
        // Relative parts carry the given numbers, not offsets from any cell.
        out += row_absolute ? "R" + std::to_string(r) : "R[" + std::to_string(r) + "]";
        out += col_absolute ? "C" + std::to_string(c) : "C[" + std::to_string(c) + "]";
    }
    if (given(args, 4)) {
        const ErrorOr<orlith_core::SharedStr> sheet = util::text(args, 4);
        if (!sheet) return sheet.error();
        const std::string_view name = sheet.value().view();
        // An empty sheet name still adds the separator but no quotes, giving !$C$2.
        out = (name.empty() ? std::string() : quote_sheet(name)) + "!" + out;
    }
    return Value::from(out);
}

}  // namespace

Value index(std::span<const Arg> args, Ctx&) { return util::finish(index_body(args)); }

// A plain value counts as one row, and an error argument is returned as it is.
Value rows(std::span<const Arg> args, Ctx&) {
    const Value& v = args[0].value;
    if (v.is_error()) return v;
    return Value::number(v.is_array() ? static_cast<double>(v.as_array().rows) : 1);
}

Value columns(std::span<const Arg> args, Ctx&) {
    const Value& v = args[0].value;
    if (v.is_error()) return v;
    return Value::number(v.is_array() ? static_cast<double>(v.as_array().cols) : 1);
}

Value transpose(std::span<const Arg> args, Ctx&) {
    const Value& v = args[0].value;
    return util::finish(v.is_array() ? Value::from(v.as_array().transpose()) : v);
}

Value address(std::span<const Arg> args, Ctx&) { return util::finish(address_body(args)); }

}  // namespace orlith_functions::lookup_family
