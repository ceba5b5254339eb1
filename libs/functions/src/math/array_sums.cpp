#include "orlith_functions/math/array_sums.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// Element positions worth visiting: past every array's data all elements are blank.
std::size_t visited(std::size_t count, std::size_t longest_data) { return std::min(count, longest_data); }

// One argument of SUMPRODUCT: its elements and whether it was an array at all.
struct Factor {
    const Value* data;
    std::size_t size;
    bool array;
};

// The product of the factors' elements at k. A zero product still meets the later
// arguments: their errors and scalar texts count.
ErrorOr<double> product_at(std::span<const Factor> factors, std::size_t k) {
    double product = 1;
    for (const Factor& f : factors) {
        if (k < f.size) {
            const Value& e = f.data[k];
            if (e.is_number()) {
                product *= e.as_number();
                continue;
            }
            if (e.is_error()) return e.as_error();
            if (e.is_text() && !f.array) return CellError::Value;
        }
        product = 0;  // text in an array, a boolean, a blank, or past a malformed array's data
    }
    return product;
}

// Adds the products of a and b from k on while both elements are numbers; the
// position where that stops. A local sum stays in a register through the loop.
std::size_t add_number_pairs(const Value* a, const Value* b, std::size_t k, std::size_t count, double& sum) {
    double local = sum;
    for (; k < count && a[k].is_number() && b[k].is_number(); ++k) local += a[k].as_number() * b[k].as_number();
    sum = local;
    return k;
}

ErrorOr<double> sum_of_products(std::span<const Arg> args) {
    if (args.empty()) return CellError::Value;
    // Reserved up front: factors point into the arrays that scalar arguments own.
    std::vector<util::ArrayArg> arrays;
    std::vector<Factor> factors;
    arrays.reserve(args.size());
    factors.reserve(args.size());
    std::size_t longest = 0;
    for (const Arg& arg : args) {
        const Array& a = *arrays.emplace_back(arg.value);
        if (a.rows != arrays.front()->rows || a.cols != arrays.front()->cols) return CellError::Value;
        factors.push_back({a.data.data(), a.data.size(), arg.value.is_array()});
        longest = std::max(longest, a.data.size());
    }

    double sum = 0;
    const std::size_t count = visited(cell_count(*arrays.front()), longest);
    // Two full arrays of numbers, the usual case, take a loop without the general checks.
    const bool pair = factors.size() == 2 && factors[0].size >= count && factors[1].size >= count;
    for (std::size_t k = 0; k < count; ++k) {
        if (pair) {
            k = add_number_pairs(factors[0].data, factors[1].data, k, count, sum);
            if (k == count) break;
        }
        const ErrorOr<double> product = product_at(factors, k);
        if (!product) return product.error();
        sum += product.value();
    }
    return sum;
}

ErrorOr<double> series(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    const ErrorOr<double> n = util::num(args, 1);
    if (!n) return n.error();
    const ErrorOr<double> m = util::num(args, 2);
    if (!m) return m.error();
    const util::ArrayArg coefficients = util::as_array(arg_value(args, 3));

    double sum = 0;
    // Past a malformed array's data the coefficients read as blanks, so this stops there.
    const std::size_t count = cell_count(*coefficients);
    for (std::size_t i = 0; i < count; ++i) {
        const Value& c = element(*coefficients, i);
        if (c.is_error()) return c.as_error();
        if (!c.is_number()) return CellError::Value;
        const double exponent = n.value() + static_cast<double>(i) * m.value();
        if (x.value() == 0) {
            if (exponent == 0) return CellError::Num;
            if (exponent < 0) return CellError::Div0;
            continue;
        }
        if (x.value() < 0 && exponent != std::floor(exponent)) return CellError::Num;
        const double power = std::pow(x.value(), exponent);
        if (!std::isfinite(power)) return CellError::Num;
        sum += power * c.as_number();
    }
    return sum;
}

}  // namespace

double sumx2my2(double x, double y) noexcept { return x * x - y * y; }
double sumx2py2(double x, double y) noexcept { return x * x + y * y; }
double sumxmy2(double x, double y) noexcept { return (x - y) * (x - y); }

ErrorOr<double> pair_sum(std::span<const Arg> args, PairFn pair) {
    const util::ArrayArg xs = util::as_array(arg_value(args, 0));
    const util::ArrayArg ys = util::as_array(arg_value(args, 1));
    const std::size_t count = cell_count(*xs);
    if (count != cell_count(*ys)) return CellError::NA;

    double sum = 0;
    bool paired = false;
    const std::size_t visit = visited(count, std::max(xs->data.size(), ys->data.size()));
    for (std::size_t k = 0; k < visit; ++k) {
        const Value& x = element(*xs, k);
        const Value& y = element(*ys, k);
        if (x.is_error()) return x.as_error();
        if (y.is_error()) return y.as_error();
        if (x.is_number() && y.is_number()) {
            sum += pair(x.as_number(), y.as_number());
            paired = true;
        }
    }
    if (!paired) return CellError::Div0;
    return sum;
}

Value sumproduct(std::span<const Arg> args, Ctx&) { return finish_number(sum_of_products(args)); }
Value sumx2my2(std::span<const Arg> args, Ctx&) { return finish_number(pair_sum(args, sumx2my2)); }
Value sumx2py2(std::span<const Arg> args, Ctx&) { return finish_number(pair_sum(args, sumx2py2)); }
Value sumxmy2(std::span<const Arg> args, Ctx&) { return finish_number(pair_sum(args, sumxmy2)); }
Value seriessum(std::span<const Arg> args, Ctx&) { return finish_number(series(args)); }

}  // namespace orlith_functions::math
