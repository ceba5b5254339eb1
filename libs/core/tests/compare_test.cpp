/*
 * Pins the ordering of cell values and the sorts built on it. The first tests fix compare and its
 * parts, compare_numbers, round15 and compare_text, mostly with tables whose pairs are also
 * checked the other way round. The later ones run stable_sort_by_compare and sort_values over
 * small and large inputs. They lean on the earlier rules, above all that equal values keep their
 * input order and that a blank equals several values which are not equal to each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orlith_core/compare.h"

using namespace orlith_core::value;

namespace {

Value num(double x) { return Value::number(x); }
Value text(const char* t) { return Value::from(t); }
Value err(CellError::Kind k) { return Value::error(k); }
Value arr(std::vector<Value> data) { return Value::from(Array::row(std::move(data))); }

// Turns an Ordering into text so that a failed EXPECT_STREQ prints Less or Greater instead of an
// unreadable enum value.
const char* name(Ordering o) {
    switch (o) {
        case Ordering::Less: return "Less";
        case Ordering::Equal: return "Equal";
        case Ordering::Greater: return "Greater";
    }
    return "?";
}

struct ValueCase {
    const char* label;
    Value a;
    Value b;
    Ordering expected;
};

// Numbers sort below texts, texts below booleans and booleans below errors, whatever they contain.
// A blank has no fixed place among the first three: it acts as 0, empty text or FALSE, depending
// on the other side. Against errors and arrays it does have one, above the former and below the
// latter.
TEST(Compare, OrdersAcrossVariantsWithBlankAsZeroOfTheOther) {
    const Value blank;
    const Value t = Value::boolean(true);
    const Value f = Value::boolean(false);
    const ValueCase cases[] = {
        {"1 < \"1\"", num(1), text("1"), Ordering::Less},
        {"TRUE > 1", t, num(1), Ordering::Greater},
        {"TRUE > \"zzz\"", t, text("zzz"), Ordering::Greater},
        {"#N/A > TRUE", err(CellError::NA), t, Ordering::Greater},
        {"#DIV/0! < #N/A", err(CellError::Div0), err(CellError::NA), Ordering::Less},
        {"#NULL! < #CIRC!", err(CellError::Null), err(CellError::Circ), Ordering::Less},
        {"error < blank", err(CellError::Circ), blank, Ordering::Less},
        {"blank < array", blank, arr({num(1)}), Ordering::Less},
        {"array > error", arr({num(1)}), err(CellError::NA), Ordering::Greater},
        {"arrays not compared by element", arr({num(1)}), arr({text("x"), num(2)}), Ordering::Equal},
        {"FALSE < TRUE", f, t, Ordering::Less},
        {"blank = 0", blank, num(0), Ordering::Equal},
        {"blank = \"\"", blank, text(""), Ordering::Equal},
        {"blank = FALSE", blank, f, Ordering::Equal},
        {"blank > -1", blank, num(-1), Ordering::Greater},
        {"blank < 0.001", blank, num(0.001), Ordering::Less},
        {"blank < \"a\"", blank, text("a"), Ordering::Less},
        {"blank < TRUE", blank, t, Ordering::Less},
        {"blank = blank", blank, blank, Ordering::Equal},
        {"0 < \"\" (not transitive through blank)", num(0), text(""), Ordering::Less},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(name(compare(c.a, c.b)), name(c.expected)) << c.label;
        // Swapping the operands must give the mirrored answer, so one table row also guards the
        // opposite branch of compare.
        EXPECT_STREQ(name(compare(c.b, c.a)), name(reverse(c.expected))) << c.label << " reversed";
    }
}

struct NumberCase {
    double a;
    double b;
    Ordering expected;
};

// Both sides are rounded to 15 significant digits before they are compared. 1.234567890123456
// becomes 1.23456789012346 and 1.234567890123454 becomes 1.23456789012345, so the first is
// greater, while 0.1 + 0.2 and 0.3 both become 0.3. NaN is equal to every number tried here, which
// keeps compare_numbers total but not transitive.
TEST(Compare, NumbersAgreeingTo15DigitsAreEqual) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double max = std::numeric_limits<double>::max();
    const NumberCase cases[] = {
        {0.1 + 0.2, 0.3, Ordering::Equal},
        {1, 1 + std::ldexp(1.0, -52), Ordering::Equal},
        {1, 1.00000000000001, Ordering::Less},
        {1e-300, 2e-300, Ordering::Less},
        {1.234567890123456, 1.234567890123454, Ordering::Greater},
        {-2, 1, Ordering::Less},
        {0.0, -0.0, Ordering::Equal},
        {nan, 5, Ordering::Equal},
        {nan, -1e300, Ordering::Equal},
        {max, std::nextafter(max, 0.0), Ordering::Equal},
        {std::numeric_limits<double>::infinity(), max, Ordering::Equal},  // both round to infinity
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(name(compare_numbers(c.a, c.b)), name(c.expected)) << c.a << " vs " << c.b;
        EXPECT_STREQ(name(compare_numbers(c.b, c.a)), name(reverse(c.expected))) << c.b << " vs " << c.a;
    }
}

TEST(Compare, Round15GoesThroughFifteenDigitText) {
    EXPECT_EQ(round15(0.30000000000000004), 0.3);
    EXPECT_EQ(round15(1.234567890123456), 1.23456789012346);
    const double neg_zero = round15(-0.0);
    // -0.0 equals 0.0, so this line alone would not notice a lost sign; the signbit check does.
    EXPECT_EQ(neg_zero, 0.0);
    EXPECT_TRUE(std::signbit(neg_zero));
    // The largest double starts 1.7976931348623157e308, and rounding it up at the fifteenth digit
    // passes the range of a double, hence infinity.
    EXPECT_EQ(round15(std::numeric_limits<double>::max()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(round15(-std::numeric_limits<double>::max()), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(round15(5e-324), 5e-324);
    EXPECT_TRUE(std::isnan(round15(std::numeric_limits<double>::quiet_NaN())));
}

struct TextCase {
    const char* a;
    const char* b;
    Ordering expected;
};

// Lower case can be longer than its source, so the comparison has to walk the mapped characters
// instead of pairing the originals. Sigma is mapped without regard to its place in the word here,
// unlike in case_map::lower, which turns a closing capital sigma into the final form.
TEST(Compare, TextIsCaseBlindByFullLowerCaseMapping) {
    const TextCase cases[] = {
        {"abc", "ABC", Ordering::Equal},
        {"ab", "a", Ordering::Greater},
        {"a", "B", Ordering::Less},
        {"", "", Ordering::Equal},
        {"", "a", Ordering::Less},
        {"\u0130", "i", Ordering::Greater},           // İ is i + U+0307
        {"\u0130", "i\u0307", Ordering::Equal},
        {"\u0130x", "i\u0307X", Ordering::Equal},     // the pending U+0307 is compared before x
        {"\u00df", "ss", Ordering::Greater},          // ß does not fold to ss
        {"\u0391\u03a3", "\u03b1\u03c2", Ordering::Greater},  // capital sigma is σ, above final ς
        {"\u0391\u03a3", "\u03b1\u03c3", Ordering::Equal},
        {"\u00c9t\u00c9", "\u00e9t\u00e9", Ordering::Equal},
        {"e\u0301", "\u00e9", Ordering::Less},         // no normalisation
        {"Zebra", "\u00e1rbol", Ordering::Less},       // code points, not collation
        {"\xff", "\xef\xbf\xbd", Ordering::Equal},     // an invalid byte reads as U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(name(compare_text(c.a, c.b)), name(c.expected)) << c.a << " vs " << c.b;
        EXPECT_STREQ(name(compare_text(c.b, c.a)), name(reverse(c.expected))) << c.b << " vs " << c.a;
    }
}

TEST(SortValues, IsStableAndOrdersByCompare) {
    // "b" and "B" compare equal and stand in this order, so the sorted list must show b before B.
    std::vector<Value> values = {text("b"), err(CellError::NA), num(2), text("B"), num(1), text("a"), Value::boolean(true)};
    sort_values(values);
    std::vector<std::string> shown;
    for (const Value& v : values) shown.push_back(v.display());
    const std::vector<std::string> expected = {"1", "2", "a", "b", "B", "TRUE", "#N/A"};
    EXPECT_EQ(shown, expected);
}

// Items carry their original index so stability is visible across many merges.
TEST(SortValues, StableSortKeepsEqualItemsInOrderAcrossManyRuns) {
    struct Item {
        int key = 0;
        int index = 0;
    };
    // A fixed seed and a plain remainder give the same keys on every run. With ten keys for 1,000
    // items, long groups of equal items are certain.
    std::mt19937 rng(7);
    std::vector<Item> items(1000);
    for (int i = 0; i < 1000; ++i) items[i] = {static_cast<int>(rng() % 10), i};
    stable_sort_by_compare(std::span<Item>(items), [](const Item& a, const Item& b) {
        return a.key < b.key ? Ordering::Less : a.key > b.key ? Ordering::Greater : Ordering::Equal;
    });
    // Checking neighbours is enough: if no adjacent pair is out of order, by key and then by
    // original index, the whole list is in order.
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].key, items[i].key);
        if (items[i - 1].key == items[i].key) {
            ASSERT_LT(items[i - 1].index, items[i].index);
        }
    }
}

// Blanks, zeros, FALSE and empty texts form cycles of Equal and Less; the sort
// must still finish and keep every value, with texts present or not.
TEST(SortValues, SurvivesTheNonTransitiveBlankCycle) {
    // A blank equals 0 and equals empty text, yet 0 is less than empty text. No arrangement
    // satisfies all three, so the test asserts no order, only that nothing is lost. Without texts
    // the cycle remains through FALSE, which a blank also equals. A comparison like this is
    // outside what std::sort allows.
    for (const bool with_text : {true, false}) {
        std::mt19937 rng(11);
        std::vector<Value> values;
        for (int i = 0; i < 5000; ++i) {
            switch (rng() % 5) {
                case 0: values.push_back(Value()); break;
                case 1: values.push_back(num(0)); break;
                case 2: values.push_back(with_text ? text("") : err(CellError::Ref)); break;
                case 3: values.push_back(Value::boolean(false)); break;
                default: values.push_back(num(std::numeric_limits<double>::quiet_NaN())); break;
            }
        }
        // Captures values by reference, so the same lambda counts before the sort and again after
        // it.
        const auto count = [&](Value::Kind k) {
            return std::count_if(values.begin(), values.end(), [&](const Value& v) { return v.kind() == k; });
        };
        const auto blanks = count(Value::Kind::Empty);
        const auto numbers = count(Value::Kind::Number);
        sort_values(values);
        ASSERT_EQ(values.size(), 5000u);
        EXPECT_EQ(count(Value::Kind::Empty), blanks);
        EXPECT_EQ(count(Value::Kind::Number), numbers);
    }
}

// sort_values answers most comparisons from copies (bare doubles, text prefixes);
// it must give exactly what sorting the values themselves by compare gives.
TEST(SortValues, MatchesSortingTheValuesThemselves) {
    // Many of these differ only in case, or only after a long shared start, so a prefix alone
    // cannot settle them. The explicit lengths keep the zero bytes, where a plain literal would
    // end. U+212A, the Kelvin sign, has k as its lower case.
    const std::string texts[] = {"abc", "ABC", "abcdefgh", "ABCDEFGHi", "abcdefghI", "ab", "", std::string("a\0b", 3),
                                 std::string("a\0", 2), "\u212a", "k", "K", "\u0130", "i\u0307", "Stra\u00dfe", "strasse",
                                 "zzzzzzzzz"};
    std::mt19937 rng(3);
    const auto random_value = [&](bool numbers_only) -> Value {
        const unsigned pick = numbers_only ? 0 : rng() % 6;
        switch (pick) {
            // From 0.1 upwards the added 1e-16 lies past the fifteenth digit, so the two forms
            // compare equal and only stability decides their order.
            case 0: return num(static_cast<double>(rng() % 7) / 10 + (rng() % 2 ? 1e-16 : 0));
            case 1:
            case 2: return Value::from(texts[rng() % std::size(texts)]);
            case 3: return Value::boolean(rng() % 2);
            case 4: return Value();
            default: return err(CellError::NA);
        }
    };
    // The mixed round holds blanks beside zeros, FALSE and empty texts, where the outcome can
    // depend on which pairs get compared. Matching the plain sort therefore takes the same merge
    // steps, not just the same answers.
    for (const bool numbers_only : {true, false}) {
        std::vector<Value> values;
        for (int i = 0; i < 3000; ++i) values.push_back(random_value(numbers_only));
        std::vector<Value> expected = values;
        stable_sort_by_compare(std::span<Value>(expected), [](const Value& a, const Value& b) { return compare(a, b); });
        sort_values(values);
        ASSERT_EQ(values.size(), expected.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(values[i], expected[i]) << "at " << i << ": " << values[i].display() << " vs " << expected[i].display();
        }
    }
}

}  // namespace
