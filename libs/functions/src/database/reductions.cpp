/*
 * Reduces one field of a database's matching records to a single value. Numeric reductions go
 * through over_numbers, which gathers the field's numbers with field_numbers and hands them to a
 * Reduce function. count and single call select and walk the records themselves, because they must
 * see cells that are not numbers or handle a missing field. Reductions, errors and the DGET result
 * leave through util::finish, while counts are returned directly.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "orlith_functions/database.h"
#include "orlith_functions/math/accurate_mean.h"

namespace orlith_functions::database {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

// The field is dereferenced unchecked, so callers must first make sure the selection has one. A
// cell the table does not hold reads as a blank, static so that the reference outlives the call.
const Value& field_value(const Selection& s, std::size_t record) noexcept {
    static const Value blank;
    const Value* v = s.table->at(record, *s.field);
    return v ? *v : blank;
}

// The initial value must be 0.0: with an integer 0, accumulate would truncate the running sum at
// each step.
double sum(const std::vector<double>& xs) { return std::accumulate(xs.begin(), xs.end(), 0.0); }

// The sum of squared differences from the mean, in a second pass.
double squares_about_mean(const std::vector<double>& xs) {
    // Divides by the size, so callers rule out an empty list first. For 2, 4 and 6 the mean is 4
    // and the result 8, which gives a sample variance of 8 / 2 = 4 and a population variance of 8
    // / 3.
    const double mean = sum(xs) / static_cast<double>(xs.size());
    double ss = 0;
    for (double x : xs) ss += (x - mean) * (x - mean);
    return ss;
}

// A reduction of the field's numbers, n of them.
using Reduce = ErrorOr<double> (*)(const std::vector<double>& xs);

// Taking the reduction as a template argument makes each instantiation a plain function that fits
// the table below. An error from field_numbers is returned before the reduction runs.
template <Reduce reduce>
Value over_numbers(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::vector<double>> xs = field_numbers(args, ctx);
    if (!xs) return util::finish(xs.error());
    const ErrorOr<double> r = reduce(xs.value());
    return util::finish(r ? ErrorOr<Value>(Value::number(r.value())) : ErrorOr<Value>(r.error()));
}

ErrorOr<double> total(const std::vector<double>& xs) { return sum(xs); }

ErrorOr<double> average(const std::vector<double>& xs) {
    // The empty list is answered here, before the result of accurate_mean is unwrapped without a
    // test.
    if (xs.empty()) return CellError::Div0;
    return math::accurate_mean(xs).value();
}

ErrorOr<double> largest(const std::vector<double>& xs) {
    // max_element returns the end iterator for an empty list, which must not be dereferenced, so
    // that case gives 0. smallest does the same.
    return xs.empty() ? 0.0 : *std::max_element(xs.begin(), xs.end());
}

ErrorOr<double> smallest(const std::vector<double>& xs) {
    return xs.empty() ? 0.0 : *std::min_element(xs.begin(), xs.end());
}

ErrorOr<double> product(const std::vector<double>& xs) {
    // Without this line an empty list would give 1, the starting value of the product.
    if (xs.empty()) return 0.0;
    return std::accumulate(xs.begin(), xs.end(), 1.0, std::multiplies<>());
}

ErrorOr<double> sample_variance(const std::vector<double>& xs) {
    // A single number would make the divisor zero, so at least two are required.
    if (xs.size() < 2) return CellError::Div0;
    return squares_about_mean(xs) / static_cast<double>(xs.size() - 1);
}

ErrorOr<double> population_variance(const std::vector<double>& xs) {
    if (xs.empty()) return CellError::Div0;
    return squares_about_mean(xs) / static_cast<double>(xs.size());
}

ErrorOr<double> sample_stdev(const std::vector<double>& xs) {
    const ErrorOr<double> v = sample_variance(xs);
    // The root is taken only of a real variance; a #DIV/0! passes through as it is.
    return v ? ErrorOr<double>(std::sqrt(v.value())) : v;
}

ErrorOr<double> population_stdev(const std::vector<double>& xs) {
    const ErrorOr<double> v = population_variance(xs);
    return v ? ErrorOr<double>(std::sqrt(v.value())) : v;
}

// DCOUNT (numbers) and DCOUNTA (anything but a blank); without a field, records.
template <bool any_value>
Value count(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Selection> sel = select(args, ctx);
    if (!sel) return util::finish(sel.error());
    const Selection& s = sel.value();
    // This test must come before the loop, since field_value needs a field.
    if (!s.field) return Value::number(static_cast<double>(s.records.size()));
    std::size_t n = 0;
    for (std::size_t record : s.records) {
        const Value& v = field_value(s, record);
        // For DCOUNTA only a true blank is left out, so empty texts and error values count too.
        if (any_value ? !v.is_empty() : v.is_number()) ++n;
    }
    return Value::number(static_cast<double>(n));
}

ErrorOr<Value> single(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Selection> sel = select(args, ctx);
    if (!sel) return sel.error();
    const Selection& s = sel.value();
    if (!s.field) return CellError::Value;
    const Value* found = nullptr;
    for (std::size_t record : s.records) {
        const Value& v = field_value(s, record);
        // Blanks and empty texts are passed over rather than counted as finds, so one filled cell
        // among several matching records is still a single result.
        if (v.is_empty() || (v.is_text() && v.as_text().view().empty())) continue;
        // A second filled cell is #NUM! even when it holds the same value as the first; finding
        // none at all is #VALUE!.
        if (found) return CellError::Num;
        found = &v;
    }
    if (!found) return CellError::Value;
    return *found;
}

Value dget(std::span<const Arg> args, Ctx& ctx) { return util::finish(single(args, ctx)); }

constexpr std::uint8_t K0[] = {WHOLE};
constexpr Category DB = Category::Database;

// A further numeric reduction needs only a function of the Reduce type and a row naming
// over_numbers with it.
constexpr FnSpec SPECS[] = {
    {"DSUM", K0, "DSUM(database, field, criteria)",
     "Adds the numbers in a field of the records that meet the criteria.", 3, 3, over_numbers<total>, DB},
    {"DAVERAGE", K0, "DAVERAGE(database, field, criteria)",
     "Averages the numbers in a field of the records that meet the criteria.", 3, 3, over_numbers<average>, DB},
    {"DCOUNT", K0, "DCOUNT(database, [field], criteria)",
     "Counts numeric cells in a field of the matching records (or the matching records).", 3, 3, count<false>, DB},
    {"DCOUNTA", K0, "DCOUNTA(database, [field], criteria)",
     "Counts non-blank cells in a field of the matching records (or the matching records).", 3, 3, count<true>, DB},
    {"DGET", K0, "DGET(database, field, criteria)",
     "Returns the field value of the single record that meets the criteria.", 3, 3, dget, DB},
    {"DMAX", K0, "DMAX(database, field, criteria)", "Largest number in a field of the matching records.", 3, 3,
     over_numbers<largest>, DB},
    {"DMIN", K0, "DMIN(database, field, criteria)", "Smallest number in a field of the matching records.", 3, 3,
     over_numbers<smallest>, DB},
    {"DPRODUCT", K0, "DPRODUCT(database, field, criteria)", "Multiplies the numbers in a field of the matching records.",
     3, 3, over_numbers<product>, DB},
    {"DSTDEV", K0, "DSTDEV(database, field, criteria)",
     "Sample standard deviation of a field over the matching records.", 3, 3, over_numbers<sample_stdev>, DB},
    {"DSTDEVP", K0, "DSTDEVP(database, field, criteria)",
     "Population standard deviation of a field over the matching records.", 3, 3, over_numbers<population_stdev>,
     DB},
    {"DVAR", K0, "DVAR(database, field, criteria)", "Sample variance of a field over the matching records.", 3, 3,
     over_numbers<sample_variance>, DB},
    {"DVARP", K0, "DVARP(database, field, criteria)", "Population variance of a field over the matching records.", 3,
     3, over_numbers<population_variance>, DB},
};

}  // namespace

// The span views a constant table that lasts for the whole program, so callers may keep it.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::database
