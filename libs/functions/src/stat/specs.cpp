/*
 * Holds the table that describes the statistical worksheet functions and hands it out through
 * specs(). A row joins the function's name, its per-position argument digits, the signature and
 * help text, the smallest and largest argument count, the implementing function, a category and a
 * flag that is false throughout. Where an implementation's name is overloaded, as percentile_inc
 * is, the type of the row's function field picks the overload. The counts matter to the
 * implementations: percentile_row, for one, indexes args[0] directly and so depends on a minimum
 * of at least one argument.
 */
#include <cstdint>

#include "orlith_functions/stat.h"
#include "orlith_functions/stat/descriptive.h"
#include "orlith_functions/stat/order.h"

namespace orlith_functions::stat {
namespace {

// Fills the maximum-count column of the rows whose signature ends in an ellipsis, such as AVERAGE
// with 1, OPEN. As the largest 64-bit value it can be compared like an ordinary limit, since no
// argument count exceeds it. Rows with a fixed list write the real number instead, as RANK does
// with 2, 3 for its optional third argument.
constexpr std::uint64_t OPEN = UINT64_MAX;

// One digit per argument position, the last repeating.
constexpr std::uint8_t K0[] = {WHOLE};
// Used by STANDARDIZE alone. Because the last digit repeats, this single entry covers x, mean and
// standard_dev alike.
constexpr std::uint8_t K1[] = {LIFTED};
// For functions that take a data set and then one scalar, such as LARGE(array, k) or
// TRIMMEAN(array, percent). The digits follow the argument order, so a new row whose scalar comes
// first needs a different array.
constexpr std::uint8_t K01[] = {WHOLE, LIFTED};
// For the PERCENTRANK rows: the data set, then x and the optional significance. By the repeating
// rule K01 would class the third position the same way; here it is spelled out.
constexpr std::uint8_t K011[] = {WHOLE, LIFTED, LIFTED};
// For the RANK rows, where the list stands second: number and order are scalars around ref. Using
// K011 there would swap the treatment of number and ref, although the argument counts would still
// fit.
constexpr std::uint8_t K101[] = {LIFTED, WHOLE, LIFTED};

// Marks the rows listed under their current names. Several of these share an implementation with a
// COMPAT row, so a change to stdev_s, for example, reaches both STDEV.S and STDEV.
constexpr Category STAT = Category::Statistical;
// Marks the older spellings, such as VARP beside VAR.P or MODE beside MODE.SNGL. Each of these
// rows points at the same function as a STAT row and has the same argument counts, so the pair
// differs only in name, text and category. Keep both rows in step when the limits or the digits of
// one change.
constexpr Category COMPAT = Category::Compatibility;

// The family's rows in their fixed order; rows of later groups join at their places.
constexpr FnSpec SPECS[] = {
    {"AVERAGE", K0, "AVERAGE(number1, [number2], ...)", "Arithmetic mean of the numbers.",
     1, OPEN, average, STAT, false},
    {"AVERAGEA", K0, "AVERAGEA(value1, [value2], ...)", "Mean counting text as 0 and logical values as 1 or 0.",
     1, OPEN, averagea, STAT, false},
    {"MEDIAN", K0, "MEDIAN(number1, [number2], ...)", "Middle value of the numbers.",
     1, OPEN, median, STAT, false},
    {"MODE", K0, "MODE(number1, [number2], ...)", "Most frequently occurring number.",
     1, OPEN, mode_sngl, COMPAT, false},
    {"MODE.SNGL", K0, "MODE.SNGL(number1, [number2], ...)", "Most frequently occurring number.",
     1, OPEN, mode_sngl, STAT, false},
    {"MODE.MULT", K0, "MODE.MULT(number1, [number2], ...)", "Vertical array of all the most frequent numbers.",
     1, OPEN, mode_mult, STAT, false},
    {"STDEV", K0, "STDEV(number1, [number2], ...)", "Sample standard deviation.",
     1, OPEN, stdev_s, COMPAT, false},
    {"STDEV.S", K0, "STDEV.S(number1, [number2], ...)", "Sample standard deviation.",
     1, OPEN, stdev_s, STAT, false},
    {"STDEV.P", K0, "STDEV.P(number1, [number2], ...)", "Population standard deviation.",
     1, OPEN, stdev_p, STAT, false},
    {"STDEVP", K0, "STDEVP(number1, [number2], ...)", "Population standard deviation.",
     1, OPEN, stdev_p, COMPAT, false},
    {"STDEVA", K0, "STDEVA(value1, [value2], ...)", "Sample standard deviation counting text as 0 and logicals as 1/0.",
     1, OPEN, stdeva, STAT, false},
    {"STDEVPA", K0, "STDEVPA(value1, [value2], ...)", "Population standard deviation counting text as 0 and logicals as 1/0.",
     1, OPEN, stdevpa, STAT, false},
    {"VAR", K0, "VAR(number1, [number2], ...)", "Sample variance.",
     1, OPEN, var_s, COMPAT, false},
    {"VAR.S", K0, "VAR.S(number1, [number2], ...)", "Sample variance.",
     1, OPEN, var_s, STAT, false},
    {"VAR.P", K0, "VAR.P(number1, [number2], ...)", "Population variance.",
     1, OPEN, var_p, STAT, false},
    {"VARP", K0, "VARP(number1, [number2], ...)", "Population variance.",
     1, OPEN, var_p, COMPAT, false},
    {"VARA", K0, "VARA(value1, [value2], ...)", "Sample variance counting text as 0 and logicals as 1/0.",
     1, OPEN, vara, STAT, false},
    {"VARPA", K0, "VARPA(value1, [value2], ...)", "Population variance counting text as 0 and logicals as 1/0.",
     1, OPEN, varpa, STAT, false},
    {"MIN", K0, "MIN(number1, [number2], ...)", "Smallest number (0 when there are none).",
     0, OPEN, min, STAT, false},
    {"MINA", K0, "MINA(value1, [value2], ...)", "Smallest value counting text as 0 and logicals as 1/0.",
     1, OPEN, mina, STAT, false},
    {"MAX", K0, "MAX(number1, [number2], ...)", "Largest number (0 when there are none).",
     1, OPEN, max, STAT, false},
    {"MAXA", K0, "MAXA(value1, [value2], ...)", "Largest value counting text as 0 and logicals as 1/0.",
     1, OPEN, maxa, STAT, false},
    {"LARGE", K01, "LARGE(array, k)", "The k-th largest number in a data set.",
     2, 2, large, STAT, false},
    {"SMALL", K01, "SMALL(array, k)", "The k-th smallest number in a data set.",
     2, 2, small, STAT, false},
    {"RANK", K101, "RANK(number, ref, [order])", "Rank of a number within a list.",
     2, 3, rank_eq, COMPAT, false},
    {"RANK.EQ", K101, "RANK.EQ(number, ref, [order])", "Rank of a number within a list; ties share the top rank.",
     2, 3, rank_eq, STAT, false},
    {"RANK.AVG", K101, "RANK.AVG(number, ref, [order])", "Rank of a number within a list; ties get the average rank.",
     2, 3, rank_avg, STAT, false},
    {"PERCENTILE", K01, "PERCENTILE(array, k)", "k-th percentile, k from 0 to 1 inclusive.",
     2, 2, percentile_inc, COMPAT, false},
    {"PERCENTILE.INC", K01, "PERCENTILE.INC(array, k)", "k-th percentile, k from 0 to 1 inclusive.",
     2, 2, percentile_inc, STAT, false},
    {"PERCENTILE.EXC", K01, "PERCENTILE.EXC(array, k)", "k-th percentile, k strictly between 0 and 1.",
     2, 2, percentile_exc, STAT, false},
    {"QUARTILE", K01, "QUARTILE(array, quart)", "Quartile (0–4) of a data set.",
     2, 2, quartile_inc, COMPAT, false},
    {"QUARTILE.INC", K01, "QUARTILE.INC(array, quart)", "Quartile (0–4) of a data set, inclusive method.",
     2, 2, quartile_inc, STAT, false},
    {"QUARTILE.EXC", K01, "QUARTILE.EXC(array, quart)", "Quartile (1–3) of a data set, exclusive method.",
     2, 2, quartile_exc, STAT, false},
    {"PERCENTRANK", K011, "PERCENTRANK(array, x, [significance])", "Relative standing of a value as a fraction of the data set.",
     2, 3, percentrank_inc, COMPAT, false},
    {"PERCENTRANK.INC", K011, "PERCENTRANK.INC(array, x, [significance])", "Relative standing of a value from 0 to 1 inclusive.",
     2, 3, percentrank_inc, STAT, false},
    {"PERCENTRANK.EXC", K011, "PERCENTRANK.EXC(array, x, [significance])", "Relative standing of a value strictly between 0 and 1.",
     2, 3, percentrank_exc, STAT, false},
    {"COUNT", K0, "COUNT(value1, [value2], ...)", "Counts the numbers.",
     1, OPEN, count, STAT, false},
    {"COUNTA", K0, "COUNTA(value1, [value2], ...)", "Counts the non-empty values.",
     1, OPEN, counta, STAT, false},
    {"COUNTBLANK", K0, "COUNTBLANK(range)", "Counts empty cells and empty text in a range.",
     1, 1, countblank, STAT, false},
    {"DEVSQ", K0, "DEVSQ(number1, [number2], ...)", "Sum of squared deviations from the mean.",
     1, OPEN, devsq, STAT, false},
    {"AVEDEV", K0, "AVEDEV(number1, [number2], ...)", "Average absolute deviation from the mean.",
     1, OPEN, avedev, STAT, false},
    {"GEOMEAN", K0, "GEOMEAN(number1, [number2], ...)", "Geometric mean of positive numbers.",
     1, OPEN, geomean, STAT, false},
    {"HARMEAN", K0, "HARMEAN(number1, [number2], ...)", "Harmonic mean of positive numbers.",
     1, OPEN, harmean, STAT, false},
    {"TRIMMEAN", K01, "TRIMMEAN(array, percent)", "Mean after trimming a fraction of points from both ends.",
     2, 2, trimmean, STAT, false},
    {"KURT", K0, "KURT(number1, [number2], ...)", "Excess kurtosis of a sample.",
     1, OPEN, kurt, STAT, false},
    {"SKEW", K0, "SKEW(number1, [number2], ...)", "Sample skewness.",
     1, OPEN, skew, STAT, false},
    {"SKEW.P", K0, "SKEW.P(number1, [number2], ...)", "Population skewness.",
     1, OPEN, skew_p, STAT, false},
    {"STANDARDIZE", K1, "STANDARDIZE(x, mean, standard_dev)", "Z-score of a value.",
     3, 3, standardize, STAT, false},
    {"FREQUENCY", K0, "FREQUENCY(data_array, bins_array)", "Counts how many values fall into each bin, as a vertical array.",
     2, 2, frequency, STAT, false},
};

}  // namespace

// The span refers to the constant table itself: nothing is copied, the caller owns nothing, and it
// stays valid for the whole run. Its length comes from the array, so an added row is picked up
// without a count to update. Callers see the rows in table order, which is not alphabetical
// (MEDIAN comes before MAX), so a lookup by name cannot use binary search on it.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::stat
