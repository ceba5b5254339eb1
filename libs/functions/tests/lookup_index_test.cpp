// The indexes against the scans: random tables of every kind of value, every
// exact lookup and equality criterion, each answered once by scanning and once
// through a context that hands an index of every searched range.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orlith_functions/lift.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/lookup_index.h"
#include "orlith_functions/registry.h"
#include "values.h"

namespace {

using namespace test;
using orlith_functions::CriteriaIndex;
using orlith_functions::LineIndex;
using orlith_functions::lookup_family::Line;

// Indexes every range it is asked about, as a recalculation would once the range is settled.
struct IndexingCtx final : test::Ctx, orlith_functions::LookupIndex {
    // Owns the indexes whose raw pointers line_index hands out. The shared pointers may move as
    // the vector grows, but the indexes they point to stay put, so each pointer holds until the
    // context is destroyed.
    std::vector<std::shared_ptr<const LineIndex>> lines;
    std::vector<std::shared_ptr<const CriteriaIndex>> ranges;
    // Counts the non-null indexes given out, so that the test can tell that the lookups really
    // asked for them.
    std::size_t handed = 0;

    orlith_functions::LookupIndex* lookup_index() override { return this; }
    // Builds a new index at each request and caches nothing, so asking twice for one range yields
    // two entries. With across set, fixed picks a row of the array; otherwise it picks a column.
    // The result is null where build refuses the line, as it does for one holding a NaN.
    const LineIndex* line_index(std::size_t, const Array& array, bool across, std::size_t fixed) override {
        lines.push_back(LineIndex::build(across ? Line::row(array, fixed) : Line::column(array, fixed)));
        // The comparison adds 1 for an index and 0 for a refusal.
        handed += lines.back() != nullptr;
        return lines.back().get();
    }
    // The counterpart of line_index for criteria, taking the whole range rather than one line of
    // it. A refused range is stored as a null pointer and returned as null.
    const CriteriaIndex* criteria_index(std::size_t, const Array& range) override {
        ranges.push_back(CriteriaIndex::build(range));
        handed += ranges.back() != nullptr;
        return ranges.back().get();
    }
};

// Values that are equal or nearly so under one of the equalities and not the other.
const std::vector<Value>& palette() {
    // The 1 stands twice to make duplicates likelier, and 0.1 + 0.2 is a different double from
    // 0.3. Text 5, text TRUE and text #N/A sit beside the number, logical and error that print
    // alike, so a match across types would show up.
    static const std::vector<Value> values = {
        number(0), number(-0.0), number(1), number(1), number(0.3), number(0.1 + 0.2), number(1e15 + 2),
        number(123456789012345.6), number(123456789012345.7), number(-2.5), number(1e300), number(5),
        txt("5"), txt(" 5"), txt("5e0"), txt("abc"), txt("ABC"), txt("Abc "), txt("\u00c4pfel"), txt("\u00e4PFEL"),
        txt("apfel"), txt("stra\u00dfe"), txt("STRASSE"), txt("\u0130stanbul"), txt("i\u0307stanbul"),
        txt("istanbul"), txt("\u03a3\u03bf\u03c6\u03af\u03b1"), txt("\u03c3\u03bf\u03c6\u03af\u03b1"), txt(""),
        txt("a*c"), txt("TRUE"), txt("#N/A"), logical(true), logical(false), err(CellError::NA),
        err(CellError::Div0), blank()};
    return values;
}

// Keys of every type: present in the palette, absent, and with wildcards.
const std::vector<Value>& keys() {
    static const std::vector<Value> values = [] {
        // Starting from the palette means that whatever can occur in a column is also searched
        // for. The additions bring the list to 48 keys.
        std::vector<Value> k = palette();
        for (const Value& v : {number(2), number(0.30000000000001), number(-7), txt("zzz"), txt("\u00c4P*"),
                               txt("a?c"), txt("~*"), txt("=abc"), txt("<>5"), txt(">=1"), logical(true)})
            k.push_back(v);
        return k;
    }();
    return values;
}

// Draws with replacement, so a column longer than the palette's 37 values must hold duplicates,
// which tells a first match from a last one.
Value random_column(std::mt19937& gen, std::size_t rows) {
    // Both bounds are inclusive, hence the minus 1.
    std::uniform_int_distribution<std::size_t> pick(0, palette().size() - 1);
    std::vector<Value> data;
    for (std::size_t r = 0; r < rows; ++r) data.push_back(palette()[pick(gen)]);
    return Value::from(Array::column(std::move(data)));
}

// Keeps the cells in the same order, so a match has the same position along the row as down the
// column.
Value transposed(const Value& column) {
    return Value::from(Array::row(column.as_array().data));
}

// Numbers beside the keys, some errors among them.
Value amounts(std::mt19937& gen, std::size_t rows) {
    // Of the 41 equally likely draws, 0 gives an error, 1 a text, and 2 to 40 the numbers 0.5 to
    // 10. Quarters are exact in binary, so at these sizes the sums don't depend on the order of
    // adding.
    std::uniform_int_distribution<int> pick(0, 40);
    std::vector<Value> data;
    for (std::size_t r = 0; r < rows; ++r) {
        const int x = pick(gen);
        data.push_back(x == 0 ? err(CellError::Value) : x == 1 ? txt("n") : number(x * 0.25));
    }
    return Value::from(Array::column(std::move(data)));
}

// A call as a formula gives it: a registered function with its arguments.
struct Call {
    std::string fn;
    std::vector<Arg> args;
};

// Builds 18 calls for one key. keys_col, other and values must have the same number of rows, and
// keys_row must be keys_col transposed, since the tables below pair them cell by cell.
std::vector<Call> calls(const Value& key, const Value& keys_col, const Value& keys_row, const Value& other,
                        const Value& values) {
    const Arg k = written(key);
    const Arg col = from_cells(keys_col);
    const Arg row = from_cells(keys_row);
    const Arg val = from_cells(values);
    // Cells are stored row by row, so keys and values alternate: keys k1, k2 with values v1, v2
    // become k1, v1, k2, v2.
    const Arg table = from_cells(Value::from(Array{keys_col.as_array().rows, 2, [&] {
        std::vector<Value> data;
        for (std::size_t r = 0; r < keys_col.as_array().rows; ++r) {
            data.push_back(keys_col.as_array().data[r]);
            data.push_back(values.as_array().data[r]);
        }
        return data;
    }()}));
    // Here the whole key row comes first and the value row after it: k1, k2, v1, v2.
    const Arg htable = from_cells(Value::from(Array{2, keys_col.as_array().rows, [&] {
        std::vector<Value> data = keys_row.as_array().data;
        data.insert(data.end(), values.as_array().data.begin(), values.as_array().data.end());
        return data;
    }()}));
    const Arg second = from_cells(other);
    const Arg one = given::n(1);
    // The last argument of XMATCH and XLOOKUP is 1 to search from the first cell and -1 from the
    // last, so both ends of a run of duplicates are asked for. The criteria functions take the
    // searched range in the first pair and in the second.
    return {
        {"VLOOKUP", {k, table, given::n(2), given::b(false)}},
        {"HLOOKUP", {k, htable, given::n(2), given::b(false)}},
        {"MATCH", {k, col, given::n(0)}},
        {"MATCH", {k, row, given::n(0)}},
        {"XMATCH", {k, col, given::n(0), given::n(1)}},
        {"XMATCH", {k, row, given::n(0), given::n(-1)}},
        {"XMATCH", {k, col, given::n(2), given::n(1)}},
        {"XLOOKUP", {k, col, val, given::s("none"), given::n(0), given::n(1)}},
        {"XLOOKUP", {k, col, val, given::s("none"), given::n(0), given::n(-1)}},
        {"COUNTIF", {col, k}},
        {"COUNTIF", {row, k}},
        {"SUMIF", {col, k, val}},
        {"AVERAGEIF", {col, k, val}},
        {"COUNTIFS", {col, k, second, one}},
        {"SUMIFS", {val, col, k, second, one}},
        {"SUMIFS", {val, second, one, col, k}},
        {"AVERAGEIFS", {val, col, k}},
        {"MAXIFS", {val, col, k, second, k}},
    };
}

TEST(LookupIndex, AnswersAsTheScans) {
    // A fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 gen(109);
    std::size_t handed = 0;
    // The sizes run from a single cell to 5000 rows; from 64 on, duplicates are certain.
    for (const std::size_t rows : {1u, 2u, 7u, 64u, 500u, 5000u}) {
        const Value keys_col = random_column(gen, rows);
        const Value keys_row = transposed(keys_col);
        const Value other = random_column(gen, rows);
        const Value values = amounts(gen, rows);
        for (const Value& key : keys())
            for (const Call& call : calls(key, keys_col, keys_row, other, values)) {
                const auto* spec = orlith_functions::lookup(call.fn);
                ASSERT_NE(spec, nullptr) << call.fn;
                // Both contexts are new for each call, so no index outlives the call that asked
                // for it.
                test::Ctx scanning;
                IndexingCtx indexing;
                const Value scanned = orlith_functions::call(*spec, call.args, scanning);
                const Value indexed = orlith_functions::call(*spec, call.args, indexing);
                ASSERT_EQ(show(indexed), show(scanned)) << call.fn << " of " << show(key) << " over " << rows;
                // With 48 keys, 18 calls and 6 sizes there are 5184 comparisons to collect from.
                handed += indexing.handed;
            }
    }
    // The comparison means something only if the indexes were used.
    EXPECT_GT(handed, 1000u);
}

TEST(LookupIndex, RefusesWhatItCannotStandFor) {
    // A NaN among the cells makes both builders return null, whether its neighbour is a number or
    // a text.
    const Value nan = number(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(LineIndex::build(Line(std::vector<Value>{number(1), nan})), nullptr);
    EXPECT_EQ(CriteriaIndex::build(Array::column({txt("x"), nan})), nullptr);
    // A NaN key equals every number, as the scan's comparison has it.
    const std::vector<Value> line{txt("a"), number(4), number(9), txt("b")};
    const auto index = LineIndex::build(Line(line));
    ASSERT_NE(index, nullptr);
    // The numbers 4 and 9 stand at zero-based positions 1 and 2, so the span takes in both and
    // leaves out the texts at either end.
    EXPECT_EQ(index->find(nan, Line(line)), (LineIndex::Span{1, 2}));
}

}  // namespace
