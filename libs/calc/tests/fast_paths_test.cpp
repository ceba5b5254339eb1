// The evaluator's own paths for functions (SUM, COUNT and AVERAGE streamed over
// areas, windows slid down a column, MIN and MAX windows, criteria answered from
// indexes, SUBTOTAL's gathering) give, for a formula in a cell recalculated by the
// engine, the bits the function library gives called on the same values.
// ORLITH_FAST_PATH_SEEDS=N runs N random workbooks instead of the fixed few.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/registry.h"
#include "orlith_functions/stat/aggregate.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_calc::recalc::Calc;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_functions::Arg;
using orlith_model::workbook::Workbook;

CellRef at(std::string_view a1) { return RangeRef::parse(a1)->start; }

void put_formula(Workbook& book, CellRef c, const std::string& text) {
    orlith_model::cell::Cell cell;
    cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
    book.sheet_mut(0)->set_cell(c.row, c.col, std::move(cell));
}

// Same kind and, for numbers, the same bits.
bool same_bits(const Value& a, const Value& b) {
    if (!a.is_number() || !b.is_number()) return a == b;
    return std::bit_cast<std::uint64_t>(a.as_number()) == std::bit_cast<std::uint64_t>(b.as_number());
}

std::string shown(const Value& v) {
    if (v.is_error()) return std::string(v.as_error().literal());
    if (!v.is_number()) return v.is_text() ? '"' + std::string(v.as_text().view()) + '"' : "(not a number)";
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v.as_number()).ptr);
}

class LibraryCtx final : public orlith_functions::Ctx {
public:
    orlith_core::date::DateSystem date_system() override { return orlith_core::date::DateSystem::D1900; }
    double now_serial() override { return 46000.5; }
    double random() override { return 0.5; }
};

// The first results a fault shows are the ones worth reading.
constexpr int MAX_REPORTED = 20;

// A function in a cell (its arguments ranges of the sheet or texts written in the
// formula) and its library call on the values the engine left in those ranges.
struct Call {
    struct Piece {
        std::vector<RangeRef> areas;  // a reference: one area, or several as a union
        std::string written;          // otherwise the argument as written
        Value value;                  // and its value
    };
    std::string fn;
    std::vector<Piece> pieces;

    std::string formula() const {
        std::string text = "=" + fn + "(";
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            if (i > 0) text += ",";
            if (p.areas.empty()) {
                text += p.written;
                continue;
            }
            if (p.areas.size() > 1) text += "(";
            for (std::size_t k = 0; k < p.areas.size(); ++k) text += (k > 0 ? "," : "") + p.areas[k].a1();
            if (p.areas.size() > 1) text += ")";
        }
        return text + ")";
    }

    std::vector<Arg> args(const Workbook& book) const {
        const auto& sheet = *book.sheet(0);
        std::vector<Arg> out;
        for (const Piece& p : pieces) {
            if (p.areas.empty()) {
                out.push_back({p.value, false});
                continue;
            }
            std::vector<Value> cells;
            for (const RangeRef& r : p.areas)
                for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
                    for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
                        cells.push_back(sheet.value(row, col));
            const RangeRef& r = p.areas.front();
            const std::size_t rows = r.end.row - r.start.row + 1, cols = r.end.col - r.start.col + 1;
            if (p.areas.size() > 1) out.push_back({Value::from(Array::row(std::move(cells))), true});
            else if (cells.size() == 1) out.push_back({cells.front(), true});
            else out.push_back({Value::from(*Array::make(rows, cols, std::move(cells))), true});
        }
        return out;
    }

    Value library(const Workbook& book) const {
        const std::vector<Arg> a = args(book);
        // SUBTOTAL is the evaluator's own form; the library's part is the reduction.
        if (fn == "SUBTOTAL") {
            std::vector<Value> values;
            for (std::size_t i = 1; i < a.size(); ++i) values.push_back(a[i].value);
            return orlith_functions::stat::aggregate_values(static_cast<std::uint32_t>(a[0].value.as_number()), values);
        }
        LibraryCtx ctx;
        return orlith_functions::call(*orlith_functions::lookup(fn), a, ctx);
    }
};

constexpr std::uint32_t ROWS = 80;      // rows of the data columns A:D
constexpr std::uint32_t HEIGHT = 20;    // a window's rows, enough for it to slide
constexpr std::uint32_t KEYS = 4200;    // rows of F:G, enough for criteria to get an index
constexpr std::uint32_t RESULT_COL = 8;  // I

struct Random {
    std::mt19937_64 gen;

    std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(gen); }
    double decimal() {
        const double unit = std::uniform_real_distribution<double>(-1, 1)(gen);
        return unit * std::pow(10.0, static_cast<int>(below(13)) - 3);
    }
    Value large() {
        static constexpr double MAGNITUDES[] = {1e300, -1e300, 0x1p53, -0x1p53 - 2, 1e16, -0.0, 1e-300, 0x1p52 + 0.5};
        return Value::number(MAGNITUDES[below(std::size(MAGNITUDES))]);
    }
    // Column A: decimals of every size; B: whole numbers; C: anything a cell holds;
    // D: numbers near 1e9 that a plain running sum rounds.
    Value cell(std::uint32_t col) {
        switch (col) {
        case 0: return below(8) == 0 ? large() : Value::number(decimal());
        case 1: return Value::number(static_cast<double>(below(2001)) - 1000);
        case 2:
            switch (below(16)) {
            case 0: return Value();
            case 1: return Value::from("x");
            case 2: return Value::from("5");
            case 3: return Value::boolean(below(2) == 0);
            case 4: return below(6) == 0 ? Value::error(below(2) ? CellError::NA : CellError::Div0) : Value();
            case 5: return large();
            default: return Value::number(below(3) == 0 ? std::round(decimal()) : decimal());
            }
        default: return Value::number(1e9 + (1 + below(3)) / 10.0);
        }
    }
    // Column F: keys as numbers, texts and blanks; G: the values they select.
    Value key() {
        const std::uint32_t k = below(12);
        if (k < 5) return Value::number(k);
        if (k < 10) return Value::from("k" + std::to_string(k - 5));
        return Value();
    }

    RangeRef area() {
        const std::uint32_t c0 = below(4), c1 = std::min<std::uint32_t>(3, c0 + (below(3) == 0 ? below(2) + 1 : 0));
        const std::uint32_t r0 = below(ROWS), r1 = std::min(ROWS - 1, r0 + below(ROWS));
        return RangeRef{{r0, c0}, {r1, c1}};
    }
    Call::Piece literal() {
        switch (below(5)) {
        case 0: return {{}, "\"5\"", Value::from("5")};
        case 1: return {{}, "TRUE", Value::boolean(true)};
        case 2: {
            // An array written in the formula: its numbers add after the ones before it.
            std::vector<Value> xs{Value::number(0.1), Value::number(1e16), Value::number(-3)};
            return {{}, "{0.1,1E+16,-3}", Value::from(Array::row(std::move(xs)))};
        }
        default: {
            const double x = std::fabs(decimal());
            char buf[40];
            std::string text(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
            for (char& ch : text) ch = ch == 'e' ? 'E' : ch;
            return {{}, text, Value::number(x)};
        }
        }
    }
    Call::Piece argument() {
        const std::uint32_t k = below(10);
        if (k < 6) return {{area()}, {}, {}};
        if (k < 7) return {{area(), area()}, {}, {}};
        return literal();
    }
    Call::Piece criterion() {
        static const char* const WRITTEN[] = {"\">0\"", "\"<5\"", "\"x\"", "5", "\"<>\"", "\">=1E+9\"", "TRUE"};
        const std::uint32_t k = below(std::size(WRITTEN));
        const Value values[] = {Value::from(">0"), Value::from("<5"), Value::from("x"), Value::number(5),
                                Value::from("<>"), Value::from(">=1E+9"), Value::boolean(true)};
        return {{}, WRITTEN[k], values[k]};
    }

    // A call of an aggregate, a criteria function or SUBTOTAL over random areas.
    Call call() {
        static const char* const AGGREGATES[] = {"SUM", "COUNT", "AVERAGE", "MIN", "MAX"};
        static const char* const IFS[] = {"SUMIFS", "AVERAGEIFS", "MAXIFS", "MINIFS"};
        const std::uint32_t kind = below(8);
        if (kind < 4) {
            Call c{AGGREGATES[below(std::size(AGGREGATES))], {}};
            for (std::uint32_t n = 1 + below(3); n > 0; --n) c.pieces.push_back(argument());
            return c;
        }
        // Criteria and value ranges of one shape, side by side.
        const RangeRef r = area();
        const std::uint32_t width = r.end.col - r.start.col + 1;
        const std::uint32_t shift = below(4 - width + 1);
        const RangeRef values{{r.start.row, shift}, {r.end.row, shift + width - 1}};
        if (kind == 4) return {below(2) ? "SUMIF" : "AVERAGEIF", {{{r}, {}, {}}, criterion(), {{values}, {}, {}}}};
        if (kind == 5) return {below(2) ? "COUNTIF" : "COUNTIFS", {{{r}, {}, {}}, criterion()}};
        if (kind == 6) return {IFS[below(std::size(IFS))], {{{values}, {}, {}}, {{r}, {}, {}}, criterion()}};
        static constexpr int FUNCTIONS[] = {1, 2, 3, 4, 5, 9, 101, 109};
        const int f = FUNCTIONS[below(std::size(FUNCTIONS))];
        return {"SUBTOTAL", {{{}, std::to_string(f), Value::number(f)}, {{r}, {}, {}}}};
    }
};

// Checks every cell of one random workbook; the count of cells that differ.
int check_seed(std::uint64_t seed, int& reported) {
    Random rnd{std::mt19937_64(seed)};
    Workbook book = test::fixture();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < ROWS; ++r)
        for (std::uint32_t c = 0; c < 4; ++c) sheet->set_value(r, c, rnd.cell(c));
    // A formula among the values, computed in the pass before the windows over it read it.
    put_formula(book, {rnd.below(ROWS), 2}, "=A1*3");
    for (std::uint32_t r = 0; r < KEYS; ++r) {
        sheet->set_value(r, 5, rnd.key());
        if (rnd.below(9)) sheet->set_value(r, 6, Value::number(rnd.decimal() + 1e6));
    }

    std::vector<std::pair<CellRef, Call>> calls;
    // Windows filled down each data column, for every function that slides: one
    // run of them after another down one column, as the pass computes them, so
    // each window follows the one above it.
    std::uint32_t row = 0;
    for (std::uint32_t data = 0; data < 4; ++data)
        for (const char* fn : {"SUM", "COUNT", "AVERAGE", "MIN", "MAX"})
            for (std::uint32_t r = 0; r + HEIGHT <= ROWS; ++r)
                calls.push_back({{row++, RESULT_COL}, {fn, {{{RangeRef{{r, data}, {r + HEIGHT - 1, data}}}, {}, {}}}}});
    for (std::uint32_t k = 0; k < 200; ++k) calls.push_back({{row++, RESULT_COL}, rnd.call()});
    // Criteria over the key column, asked often enough to be answered from its index.
    const RangeRef keys{{0, 5}, {KEYS - 1, 5}}, selected{{0, 6}, {KEYS - 1, 6}};
    const std::pair<const char*, Value> criteria[] = {
        {"0", Value::number(0)},       {"3", Value::number(3)},     {"\"k1\"", Value::from("k1")},
        {"\"K4\"", Value::from("K4")}, {"\">2\"", Value::from(">2")}, {"\"<>k2\"", Value::from("<>k2")}};
    for (const auto& [written, value] : criteria) {
        const Call::Piece k{{}, written, value};
        const Call::Piece key_range{{keys}, {}, {}}, value_range{{selected}, {}, {}};
        for (const char* fn : {"SUMIF", "AVERAGEIF"})
            calls.push_back({{row++, RESULT_COL}, {fn, {key_range, k, value_range}}});
        calls.push_back({{row++, RESULT_COL}, {"COUNTIF", {key_range, k}}});
        calls.push_back({{row++, RESULT_COL}, {"COUNTIFS", {key_range, k, key_range, k}}});
        for (const char* fn : {"SUMIFS", "AVERAGEIFS", "MAXIFS", "MINIFS"})
            calls.push_back({{row++, RESULT_COL}, {fn, {value_range, key_range, k}}});
    }

    for (const auto& [cell, call] : calls) put_formula(book, cell, call.formula());
    Calc calc;
    calc.recalc_all(book);

    int differ = 0;
    for (const auto& [cell, call] : calls) {
        const Value got = book.sheet(0)->value(cell.row, cell.col);
        const Value want = call.library(book);
        if (same_bits(got, want)) continue;
        ++differ;
        if (reported++ < MAX_REPORTED)
            ADD_FAILURE() << "seed " << seed << ", " << cell.a1() << " " << call.formula() << ": the cell gives "
                          << shown(got) << ", the library " << shown(want);
    }
    return differ;
}

TEST(FastPaths, AFormulaGivesTheBitsTheLibraryGives) {
    std::uint64_t seeds = 8;
    if (const char* asked = std::getenv("ORLITH_FAST_PATH_SEEDS")) seeds = std::strtoull(asked, nullptr, 10);
    int reported = 0, differ = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) differ += check_seed(seed, reported);
    EXPECT_EQ(differ, 0) << "cells that differ from the library over " << seeds << " workbooks";
}

// The user's path to the mean: NIST StRD's NumAcc4 (1000000000.2, then 500 pairs of
// 1000000000.1 and .3; tools/precision_golden.py), the same at 10000000, and ten
// 0.1s, each averaged by formulas in cells: AVERAGE, AVERAGEIF, AVERAGEIFS and
// SUBTOTAL's and AGGREGATE's AVERAGE give the exact mean where a plain running sum
// is some units off in the last place.
TEST(FastPaths, AveragesInCellsAreTheExactMean) {
    const struct {
        const char* name;
        double first, low, high;
        std::uint32_t pairs;
        double mean;
    } sets[] = {
        {"NumAcc4", 1000000000.2, 1000000000.1, 1000000000.3, 500, 1000000000.2},
        {"NumAcc4 at 1E+7", 10000000.2, 10000000.1, 10000000.3, 500, 10000000.2},
        {"ten 0.1s", 0.1, 0.1, 0.1, 0, 0.1},
    };
    for (const auto& s : sets) {
        Workbook book = test::fixture();
        auto* sheet = book.sheet_mut(0);
        const std::uint32_t n = s.pairs ? 1 + 2 * s.pairs : 10;
        for (std::uint32_t r = 0; r < n; ++r)
            sheet->set_value(r, 25, Value::number(r == 0 ? s.first : r % 2 ? s.low : s.high));
        const std::string z = "Z1:Z" + std::to_string(n);
        const std::string formulas[] = {"=AVERAGE(" + z + ")", "=AVERAGEIF(" + z + ",\">0\")",
                                        "=AVERAGEIFS(" + z + "," + z + ",\">0\")", "=SUBTOTAL(1," + z + ")",
                                        "=AGGREGATE(1,4," + z + ")"};
        for (std::uint32_t i = 0; i < std::size(formulas); ++i) put_formula(book, {i, 0}, formulas[i]);
        Calc calc;
        calc.recalc_all(book);
        for (std::uint32_t i = 0; i < std::size(formulas); ++i)
            EXPECT_TRUE(same_bits(book.sheet(0)->value(i, 0), Value::number(s.mean)))
                << s.name << ": " << formulas[i] << " gives " << shown(book.sheet(0)->value(i, 0));
    }
}

TEST(FastPaths, TheSquareRootOfMinusFourKeepsItsResidue) {
    Workbook book = test::fixture();
    put_formula(book, at("A1"), "=IMSQRT(\"-4\")");
    put_formula(book, at("A2"), "=IMSQRT(-4)");
    Calc calc;
    calc.recalc_all(book);
    for (const char* cell : {"A1", "A2"})
        EXPECT_EQ(book.sheet(0)->value(at(cell).row, at(cell).col), Value::from("1.22464679914735E-16+2i")) << cell;
}

}  // namespace
