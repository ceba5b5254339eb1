/*
 * Pins down the JSON form of Value: a tag `t` and a payload `v`, or a list of the two. Reading is
 * checked from text through from_text and from a parsed document through from_value, writing
 * through to_text and to_value. The two readers differ in some messages, and only text failures
 * carry a line and column. Further tests cover arrays whose shape does not fit their data,
 * non-finite numbers, round trips and a nesting limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_core/value_json.h"

namespace oj = orlith_core::json;
using namespace orlith_core::value;

namespace {

Value num(double x) { return Value::number(x); }

// A failed write is recorded without stopping the caller, since gtest's ASSERT macros cannot be
// used in a function that returns a value.
std::string to_text(const Value& v) {
    std::string out;
    EXPECT_TRUE(oj::to_text(v, out));
    return out;
}

// The message without its " at line … column …" suffix.
std::string failure(std::string_view text) {
    const auto r = oj::from_text<Value>(text);
    // A text that was read after all yields a string no expected message equals, so the comparison
    // fails and shows the value.
    if (r) return "read as " + r->display();
    const std::string& message = r.error();
    // The last occurrence is cut, so the same words earlier in a message survive. With no position
    // rfind gives npos and the message stays whole.
    return message.substr(0, message.rfind(" at line "));
}

struct ReadCase {
    const char* text;
    Value expected;
};

TEST(ValueJson, ReadsObjectAndListForms) {
    // Keys other than `t` and `v` are skipped whatever they hold, and a tag may also be a map with
    // its name as the single key. In a payload kept until its tag is known, a tag may even be an
    // index: in `[2, "x"]` the 2 stands for Text, counting from Empty as 0.
    const ReadCase cases[] = {
        {R"({"v": 3, "t": "Number"})", num(3)},
        {R"({"t": "Number", "v": -2.5e-3})", num(-2.5e-3)},
        {R"({"t": "Empty"})", Value()},
        {R"({"t": "Empty", "v": null})", Value()},
        {R"({"t": "Text", "v": "h\u00e9", "x": [1, {"t": 0}]})", Value::from("h\u00e9")},
        {R"({"t": "Error", "v": "NA"})", Value::error(CellError::NA)},
        {R"({"t": "Error", "v": {"Div0": null}})", Value::error(CellError::Div0)},
        {R"({"t": {"Number": null}, "v": 2})", num(2)},
        {R"(["Bool", true])", Value::boolean(true)},
        {R"(["Empty", null])", Value()},
        {R"({"t": "Array", "v": [1, 1, [["Number", 1]]]})", Value::from(*Array::make(1, 1, {num(1)}))},
        // A payload before its tag is read once the tag is known, with looser nested tags.
        {R"({"v": {"data": [[2, "x"], {"v": {"NA": {}}, "t": {"Error": {}}}], "cols": 2, "rows": 1}, "t": "Array"})",
         Value::from(*Array::make(1, 2, {Value::from("x"), Value::error(CellError::NA)}))},
    };
    for (const auto& c : cases) {
        const auto r = oj::from_text<Value>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error();
        EXPECT_EQ(*r, c.expected) << c.text;
    }
}

struct FailCase {
    const char* text;
    const char* message;
};

TEST(ValueJson, RejectsMalformedValuesWithTheReadersMessages) {
    // Key order changes the message: with the tag first, an Error payload of 6 gives "expected
    // value", while the same payload before its tag is kept and then refused as an integer. Index
    // tags work only in kept payloads, where 0 to 5 are valid, so `[1, 1]` fails at the top level.
    // A wrong tag is reported before a missing payload, as `{"t": "number"}` shows.
    const FailCase cases[] = {
        {R"({"t": "Number"})", "missing field `v`"},
        {R"({})", "missing field `t`"},
        {R"({"v": 1})", "missing field `t`"},
        {R"({"t": "number"})",
         "unknown variant `number`, expected one of `Empty`, `Number`, `Text`, `Bool`, `Error`, `Array`"},
        {R"({"t": "Empty", "t": "Empty"})", "duplicate field `t`"},
        {R"({"t": "Number", "v": 1, "v": 2})", "duplicate field `v`"},
        {R"({"t": 5, "v": 2})", "expected value"},
        {R"({"t": {"Number": null, "Text": null}, "v": 2})", "expected value"},
        {R"({"t": {"Number": 1}, "v": 2})", "invalid type: integer `1`, expected unit"},
        {R"({"t": "Empty", "v": 0})", "invalid type: integer `0`, expected unit variant Value::Empty"},
        {R"({"t": "Number", "v": null})", "invalid type: null, expected f64"},
        {R"({"t": "Error", "v": 6})", "expected value"},
        {R"({"v": 6, "t": "Error"})", "invalid type: integer `6`, expected string or map"},
        {R"({"t": "Error", "v": "#N/A"})",
         "unknown variant `#N/A`, expected one of `Null`, `Div0`, `Value`, `Ref`, `Name`, `Num`, `NA`, "
         "`GettingData`, `Spill`, `Calc`, `Circ`"},
        {R"({"v": {"NA": null, "Num": null}, "t": "Error"})", "invalid value: map, expected map with a single key"},
        {R"({"v": {}, "t": "Error"})", "invalid value: map, expected map with a single key"},
        {R"({"v": {"NA": 1}, "t": "Error"})", "invalid type: integer `1`, expected unit"},
        {R"({"v": {"NA": {"x": 1}}, "t": "Error"})", "invalid type: map, expected unit"},
        {R"({"v": [1, 1, [[6, 1]]], "t": "Array"})", "invalid value: integer `6`, expected variant index 0 <= i < 6"},
        {R"({"v": [1, 1, [[true, 1]]], "t": "Array"})", "invalid type: boolean `true`, expected variant identifier"},
        {R"([1, 1])", "invalid type: integer `1`, expected variant identifier"},
        {R"([{"Bool": null}, true])", "invalid type: map, expected variant identifier"},
        {R"(5)", "invalid type: integer `5`, expected adjacently tagged enum Value"},
        {R"([])", "invalid length 0, expected adjacently tagged enum Value"},
        {R"(["Bool"])", "invalid length 1, expected adjacently tagged enum Value"},
        {R"(["Bool", true, 1])", "trailing characters"},
        {R"({"t": "Array", "v": "x"})", "invalid type: string \"x\", expected struct Array"},
        {R"({"t": "Array", "v": [1, 1]})", "invalid length 2, expected struct Array with 3 elements"},
        {R"({"t": "Array", "v": {"cols": 1}})", "missing field `rows`"},
        {R"({"t": "Array", "v": {"rows": 1, "cols": 1, "rows": 1}})", "duplicate field `rows`"},
        {R"({"t": "Array", "v": {"rows": -1, "cols": 1, "data": []}})", "invalid value: integer `-1`, expected u64"},
        {R"({"t": "Array", "v": {"rows": 1, "cols": 1, "data": {}}})", "invalid type: map, expected a sequence"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.text;
}

TEST(ValueJson, FailuresCarryTheDocumentPosition) {
    const auto r = oj::from_text<Value>("{\n  \"t\": \"Number\"\n}");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "missing field `v` at line 3 column 1");
    // A kept payload fails where its tag ended.
    const auto kept = oj::from_text<Value>(R"({"v": 6, "t": "Error", "x": 1})");
    ASSERT_FALSE(kept);
    // Lines and columns count from 1. The 6 stands at column 7, but the error is raised at column
    // 21, the closing quote of "Error".
    EXPECT_EQ(kept.error(), "invalid type: integer `6`, expected string or map at line 1 column 21");
}

// Rows and cols are passed as text and go into the document untouched, so a case can name any
// shape. The elements are numbers counting up from 0: ("1", "2", 2) gives the data `[["Number",
// 0], ["Number", 1]]`.
std::string array_text(const char* rows, const char* cols, int elements) {
    std::string data;
    for (int i = 0; i < elements; ++i) data += (i ? ", " : "") + std::string(R"(["Number", )") + std::to_string(i) + "]";
    return std::string(R"({"t": "Array", "v": {"rows": )") + rows + ", \"cols\": " + cols + ", \"data\": [" + data + "]}}";
}

TEST(ValueJson, RepairsSmallShapeMismatchesAndRefusesLargeOnes) {
    struct Fit {
        const char* rows;
        const char* cols;
        int elements;
        // Length of the data after the repair, which is rows times cols in each case.
        std::size_t kept;
    };
    // The last case lacks 1048576 elements and is still padded. The refused 1 × 1048579 array with
    // 2 elements lacks 1048577, one more, so the two tables hold the limit from both sides.
    const Fit fits[] = {
        {"2", "2", 4, 4},
        {"2", "2", 3, 4},        // padded with a blank
        {"1", "1", 3, 1},        // cut
        {"0", "0", 0, 0},        // matches, so kept as read
        {"1", "1048577", 1, 1048577},
    };
    for (const auto& f : fits) {
        const auto r = oj::from_text<Value>(array_text(f.rows, f.cols, f.elements));
        ASSERT_TRUE(r) << f.rows << "x" << f.cols << ": " << r.error();
        const Array& a = r->as_array();
        EXPECT_EQ(a.data.size(), f.kept);
        EXPECT_EQ(std::to_string(a.rows), f.rows);
        EXPECT_EQ(std::to_string(a.cols), f.cols);
        // Only a padded array must end in a blank; one that was cut or fitted keeps elements that
        // were read.
        if (f.kept > static_cast<std::size_t>(f.elements)) {
            EXPECT_TRUE(a.data.back().is_empty());
        }
    }
    struct Refused {
        const char* rows;
        const char* cols;
        int elements;
        const char* found;
    };
    // A shape with a zero side is refused as soon as there are elements, although cutting them
    // would fit it. In the last case 2^32 × 2^32 is 2^64, which wraps to 0 in 64 bits; the message
    // must still quote both sides as read.
    const Refused refused[] = {
        {"0", "3", 2, "0 × 3 array with 2 elements"},
        {"2", "0", 1, "2 × 0 array with 1 elements"},
        {"1", "1048579", 2, "1 × 1048579 array with 2 elements"},
        {"4294967296", "4294967296", 2, "4294967296 × 4294967296 array with 2 elements"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(failure(array_text(r.rows, r.cols, r.elements)),
                  "invalid value: " + std::string(r.found) + ", expected an array whose rows × cols matches its data");
}

TEST(ValueJson, WritesTagThenPayload) {
    // Empty is written without a `v` key, which the reader accepts for this tag alone. Array
    // fields come in the order rows, cols, data, and each level indents by two spaces.
    EXPECT_EQ(to_text(Value()), "{\n  \"t\": \"Empty\"\n}");
    EXPECT_EQ(to_text(Value::boolean(false)), "{\n  \"t\": \"Bool\",\n  \"v\": false\n}");
    EXPECT_EQ(to_text(Value::from(*Array::make(2, 1, {num(1.5), Value::error(CellError::NA)}))),
              "{\n"
              "  \"t\": \"Array\",\n"
              "  \"v\": {\n"
              "    \"rows\": 2,\n"
              "    \"cols\": 1,\n"
              "    \"data\": [\n"
              "      {\n"
              "        \"t\": \"Number\",\n"
              "        \"v\": 1.5\n"
              "      },\n"
              "      {\n"
              "        \"t\": \"Error\",\n"
              "        \"v\": \"NA\"\n"
              "      }\n"
              "    ]\n"
              "  }\n"
              "}");
}

// JSON has no form for infinities and NaN, so both writers must put the Num error in their place.
// Such a number therefore does not come back as a number.
TEST(ValueJson, WritesNonFiniteNumbersAsNumError) {
    const std::string num_error = to_text(Value::error(CellError::Num));
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(to_text(num(x)), num_error);
        nlohmann::json memory;
        ASSERT_TRUE(oj::to_value(num(x), memory));
        EXPECT_EQ(memory, nlohmann::json::parse(R"({"t": "Error", "v": "Num"})"));
    }
}

TEST(ValueJson, RoundTripsThroughTextAndMemory) {
    // Only finite numbers are listed, as the others turn into errors when written. 5e-324 is the
    // smallest subnormal double and 1e308 lies near the upper end, so lost digits or range would
    // show. The nested array checks that elements go through the same reading and writing.
    const Value values[] = {
        Value(),
        num(1e308),
        num(5e-324),
        num(-0.0),
        num(0.1),
        Value::from("quote \" tab \t \u00e9 \U0001F600"),
        Value::from(""),
        Value::boolean(true),
        Value::error(CellError::GettingData),
        Value::from(*Array::make(1, 3, {num(1), Value::from(*Array::make(1, 1, {Value()})), Value::from("x")})),
    };
    for (const Value& v : values) {
        const auto back = oj::from_text<Value>(to_text(v));
        ASSERT_TRUE(back) << to_text(v) << ": " << back.error();
        EXPECT_EQ(*back, v) << to_text(v);
        nlohmann::json memory;
        ASSERT_TRUE(oj::to_value(v, memory));
        const auto from_memory = oj::from_value<Value>(memory);
        ASSERT_TRUE(from_memory) << memory.dump() << ": " << from_memory.error();
        EXPECT_EQ(*from_memory, v) << memory.dump();
        // -0.0 equals 0.0, so the comparison above would pass with the sign lost; signbit tells
        // them apart.
        if (v.is_number()) {
            EXPECT_EQ(std::signbit(back->as_number()), std::signbit(v.as_number()));
            EXPECT_EQ(std::signbit(from_memory->as_number()), std::signbit(v.as_number()));
        }
    }
}

TEST(ValueJson, InMemoryValuesSortKeysAndFailWithoutPosition) {
    nlohmann::json memory;
    ASSERT_TRUE(oj::to_value(Value::from(*Array::make(1, 1, {num(2)})), memory));
    // nlohmann::json keeps object keys sorted, so cols and data come before rows here, unlike in
    // the text form. The number stays a floating-point one and prints as 2.0.
    EXPECT_EQ(memory.dump(), R"({"t":"Array","v":{"cols":1,"data":[{"t":"Number","v":2.0}],"rows":1}})");

    const auto bad = oj::from_value<Value>(nlohmann::json::parse(R"({"t": "Error", "v": 6})"));
    ASSERT_FALSE(bad);
    // The same document read as text fails with "expected value". A parsed document no longer
    // knows its lines, so nothing follows the message.
    EXPECT_EQ(bad.error(), "invalid type: integer `6`, expected variant identifier");
}

TEST(ValueJson, BoundsNestingOfInMemoryArrays) {
    nlohmann::json deep = nlohmann::json::parse(R"(["Number", 1])");
    // Each round wraps the value in three lists: the tagged pair, the array's fields and its data.
    // json::array is spelled out because a braced list holding one pair that starts with a string,
    // such as `["Number", 1]`, would become an object.
    for (int i = 0; i < 300; ++i) deep = nlohmann::json::array({"Array", nlohmann::json::array({1, 1, nlohmann::json::array({deep})})});
    const auto r = oj::from_value<Value>(deep);
    ASSERT_FALSE(r);
    // Deep input must end in an ordinary error, which a caller can handle, instead of using up the
    // stack.
    EXPECT_EQ(r.error(), "recursion limit exceeded");
}

}  // namespace
