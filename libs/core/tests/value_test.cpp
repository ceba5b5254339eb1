/*
 * Pins down the contract of Value, a tagged cell value, and of Array, the row-by-row grid a value
 * can hold. The first tests cover storage, sharing and equality, and the Array tests cover shapes,
 * including ones with too little data. The rest take scalars out of values and convert them to
 * booleans, text and numbers, often through arrays nested in arrays. No test shares state with
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/value.h"

using namespace orlith_core;
using namespace orlith_core::value;

namespace {

std::vector<Value> numbers(std::initializer_list<double> xs) {
    std::vector<Value> out;
    for (double x : xs) out.push_back(Value::number(x));
    return out;
}

// The 99 behind the value is a decoy: a conversion that looks past the first element gives a wrong
// answer.
Value nested(Value first) { return Value::from(Array::row({std::move(first), Value::number(99)})); }

}  // namespace

TEST(Value, IsATagAndAnEightBytePayload) {
    static_assert(sizeof(Value) == 16);
    EXPECT_TRUE(Value().is_empty());
    EXPECT_EQ(Value::from("abc").as_text().view(), "abc");
    EXPECT_EQ(Value::error(CellError::NA).as_error(), CellError::NA);
}

TEST(Value, CopiesShareTextAndArrayPayloads) {
    Value text = Value::from("shared");
    Value text_copy = text;
    // Compares identity, not content: two separate copies of the text would have equal views and
    // still fail here.
    EXPECT_TRUE(text.as_text().ptr_eq(text_copy.as_text()));

    Value array = Value::from(Array::row(numbers({1, 2})));
    Value array_copy = array;
    EXPECT_EQ(&array.as_array(), &array_copy.as_array());

    Value moved = std::move(array_copy);
    EXPECT_EQ(&moved.as_array(), &array.as_array());
    // The move must leave its source Empty, a stronger promise than a valid but unspecified state.
    EXPECT_TRUE(array_copy.is_empty());  // NOLINT(bugprone-use-after-move)

    moved = text;  // an array replaced by a text releases the array
    EXPECT_TRUE(moved.is_text());
    const Value& same = moved;
    moved = same;  // self-assignment keeps the value
    EXPECT_EQ(moved.as_text().view(), "shared");
}

TEST(Value, EqualityIsExact) {
    EXPECT_EQ(Value::number(0.0), Value::number(-0.0));
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Value::number(nan), Value::number(nan));
    EXPECT_NE(Value::from("abc"), Value::from("ABC"));
    EXPECT_EQ(Value::from("abc"), Value::from("abc"));
    // The kind takes part in equality, so 0, FALSE and Empty all differ although each converts to
    // false.
    EXPECT_NE(Value::number(0), Value::boolean(false));
    EXPECT_NE(Value(), Value::number(0));
    EXPECT_EQ(Value(), Value());
    EXPECT_EQ(Value::error(CellError::Div0), Value::error(CellError::Div0));
    EXPECT_NE(Value::error(CellError::Div0), Value::error(CellError::NA));

    Value a = Value::from(Array::row(numbers({1, 2})));
    EXPECT_EQ(a, Value::from(Array::row(numbers({1, 2}))));
    EXPECT_NE(a, Value::from(Array::column(numbers({1, 2}))));  // same data, other shape
    EXPECT_NE(a, Value::from(Array::row(numbers({1, 3}))));
    Value with_nan = Value::from(Array::row(numbers({nan})));
    // Equality has to compare elements even when both sides share one array; a shortcut on equal
    // pointers would make this NaN equal to itself.
    EXPECT_NE(with_nan, with_nan);
}

TEST(Array, MakeChecksTheShape) {
    EXPECT_TRUE(Array::make(2, 3, numbers({1, 2, 3, 4, 5, 6})));
    EXPECT_FALSE(Array::make(2, 3, numbers({1, 2, 3, 4, 5})));
    // Zero rows times 3 matches the empty data's size, so comparing the product with the size is
    // not enough to refuse this shape.
    EXPECT_FALSE(Array::make(0, 3, {}));
    EXPECT_FALSE(Array::make(3, 0, {}));
    // Half the range plus one is a power of two, 2^63 for a 64-bit size_t; doubled it wraps to 0,
    // the size of the empty data.
    std::size_t huge = std::numeric_limits<std::size_t>::max() / 2 + 1;
    EXPECT_FALSE(Array::make(huge, 2, {}));  // rows * cols wraps to 0
}

TEST(Array, RowAndColumnOfNothingHoldCalc) {
    for (const Array& a : {Array::row({}), Array::column({})}) {
        EXPECT_EQ(a.rows, 1u);
        EXPECT_EQ(a.cols, 1u);
        ASSERT_EQ(a.data.size(), 1u);
        EXPECT_EQ(a.data[0], Value::error(CellError::Calc));
    }
    Array col = Array::column(numbers({1, 2, 3}));
    EXPECT_EQ(col.rows, 3u);
    EXPECT_EQ(col.cols, 1u);
}

TEST(Array, TransposeWalksColumns) {
    Array t = Array::make(2, 3, numbers({1, 2, 3, 4, 5, 6}))->transpose();
    EXPECT_EQ(t.rows, 3u);
    EXPECT_EQ(t.cols, 2u);
    EXPECT_EQ(t.data, numbers({1, 4, 2, 5, 3, 6}));
}

TEST(Array, MalformedArraysNeverReadPastTheirData) {
    // Aggregate initialisation skips the check in make. Element (1, 1) would be at index 1 * 2 + 1
    // = 3, past the three values, while (1, 0) is at index 2 and holds 3.
    Array broken{2, 2, numbers({1, 2, 3})};  // as a document might hold it
    EXPECT_EQ(broken.at(1, 1), nullptr);
    EXPECT_EQ(broken.at(2, 0), nullptr);
    ASSERT_NE(broken.at(1, 0), nullptr);
    EXPECT_EQ(*broken.at(1, 0), Value::number(3));
    // The missing fourth element comes out as Empty, so the result still fills its 2 by 2 shape.
    EXPECT_EQ(broken.transpose().data, (std::vector<Value>{Value::number(1), Value::number(3), Value::number(2), Value()}));

    Array overflowing{std::numeric_limits<std::size_t>::max(), 2, numbers({1})};
    // Both coordinates lie inside the declared shape, but row * 2 + 1 does not fit in size_t, so
    // checking the shape alone would not stop this read.
    EXPECT_EQ(overflowing.at(std::numeric_limits<std::size_t>::max() - 1, 1), nullptr);
}

TEST(Value, ToBool) {
    struct Case {
        Value value;
        ErrorOr<bool> expected;
    };
    // Text must be exactly true or false in any case, with no trimming, so " True" is refused. NaN
    // counts as true because it is not zero, and a 1 by 1 array without data reads as Empty.
    const Case cases[] = {
        {Value(), false},
        {Value::number(0.5), true},
        {Value::number(-0.0), false},
        {Value::number(std::numeric_limits<double>::quiet_NaN()), true},
        {Value::from("True"), true},
        {Value::from("FALSE"), false},
        {Value::from(" True"), CellError::Value},
        {Value::from("1"), CellError::Value},
        {Value::from(""), CellError::Value},
        {Value::boolean(true), true},
        {Value::error(CellError::Ref), CellError::Ref},
        {nested(nested(Value::from("false"))), false},
        {Value::from(Array{1, 1, {}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.to_bool(), c.expected);
}

TEST(Value, ScalarTakesOnlyTheFirstElement) {
    EXPECT_EQ(Value::number(4).scalar(), Value::number(4));
    Value inner = Value::from(Array::row(numbers({7})));
    // Unwraps one level: the result is still the array holding 7, whereas the conversions go down
    // to the innermost first element.
    EXPECT_EQ(nested(inner).scalar(), inner);
    EXPECT_TRUE(Value::from(Array{1, 1, {}}).scalar().is_empty());
}

TEST(Value, ToTextAndDisplay) {
    struct Case {
        Value value;
        ErrorOr<std::string> text;
        std::string display;
    };
    // An error inside an array is returned by to_text but displays as nothing, unlike a bare
    // error, which displays its code.
    const Case cases[] = {
        {Value(), std::string(), ""},
        {Value::number(1e15), std::string("1E+15"), "1E+15"},
        {Value::number(0.1 + 0.2), std::string("0.3"), "0.3"},
        {Value::boolean(false), std::string("FALSE"), "FALSE"},
        {Value::from(" a "), std::string(" a "), " a "},
        {Value::error(CellError::Div0), CellError::Div0, "#DIV/0!"},
        {Value::from(Array{1, 1, {}}), std::string(), ""},
        {nested(Value::error(CellError::NA)), CellError::NA, ""},
        {nested(nested(Value::boolean(true))), std::string("TRUE"), "TRUE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.to_text(), c.text);
        EXPECT_EQ(c.value.display(), c.display);
    }
}

TEST(Value, ToNumber) {
    struct Case {
        Value value;
        ErrorOr<double> number;
    };
    // Text is trimmed here, unlike in to_bool, and a percent sign divides by 100. Dates read month
    // first: 1/5/2024 is 5 January, serial 45296.
    const Case cases[] = {
        {Value(), 0.0},
        {Value::number(-2.5), -2.5},
        {Value::boolean(true), 1.0},
        {Value::error(CellError::Div0), CellError::Div0},
        {Value::from("  12  "), 12.0},
        {Value::from("\u00a012%\t"), 0.12},  // Unicode white space is trimmed
        {Value::from("1/5/2024"), 45296.0},
        {Value::from(""), CellError::Value},
        {Value::from("abc"), CellError::Value},
        {Value::from("nan:00"), CellError::Num},
        {Value::from("1 inf/2"), CellError::Num},
        {nested(Value::from("abc")), CellError::Value},
        {nested(nested(Value::number(7))), 7.0},
        {Value::from(Array{1, 1, {}}), 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.to_number(), c.number) << c.value.display();
}

TEST(Value, ToNumberInReadsDatesInTheGivenSystem) {
    // The 1904 system counts from 1,462 days later, so 45296 becomes 43834; a date before its
    // start gives an error, not a negative serial.
    EXPECT_EQ(Value::from("1/5/2024").to_number_in(date::DateSystem::D1904), 43834.0);
    EXPECT_EQ(Value::from("1/1/1900").to_number_in(date::DateSystem::D1904), CellError::Value);
}
