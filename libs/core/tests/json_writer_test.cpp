/*
 * Checks the exact bytes the JSON writer produces for numbers, strings and nested containers, and
 * that streaming yields the same text as writing to a string. The number and string tests mostly
 * call the append functions directly, while the layout tests send one shared sequence of calls
 * through a `Writer` in each layout. The streaming test collects the chunks handed to a sink,
 * joins them and compares the result with the text built in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/byte_sink.h"
#include "orlith_core/json/record.h"
#include "orlith_core/json/writer.h"

namespace oj = orlith_core::json;

namespace {

std::string f64_text(double v) {
    std::string s;
    oj::append_f64(s, v);
    return s;
}

std::string f32_text(float v) {
    std::string s;
    oj::append_f32(s, v);
    return s;
}

TEST(JsonWriter, F64UsesPlainNotationFromExponentMinus5To15) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.001, "0.001"},        {1e-7, "1e-7"},       {1e20, "1e+20"},
        {2, "2.0"},              {1e-5, "0.00001"},    {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},         {-0.0, "-0.0"},       {0.0, "0.0"},
        {100, "100.0"},          {0.5, "0.5"},         {1.5e-6, "1.5e-6"},
        {1.2345e300, "1.2345e+300"}, {-2.5, "-2.5"},  {123.456, "123.456"},
        {0.1 + 0.2, "0.30000000000000004"}, {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1234567890123456.7, "1234567890123456.8"}, {9.87e-5, "0.0000987"}, {9.87e-6, "9.87e-6"},
    };
    for (const auto& c : cases) EXPECT_EQ(f64_text(c.value), c.text) << c.text;
}

// Plain notation here runs from 1e-6 to 1e12. Digits are the fewest that identify the float, so
// 0.1f gives 0.1 rather than the longer digits of its double value.
TEST(JsonWriter, F32UsesItsOwnShortestDigitsAndWindow) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {64.0f, "64.0"},      {0.1f, "0.1"},          {8.43f, "8.43"},
        {1e12f, "1000000000000.0"}, {1e13f, "1e+13"}, {1e-6f, "0.000001"},
        {1e-7f, "1e-7"},      {-0.0f, "-0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(f32_text(c.value), c.text) << c.text;
}

// Zeros pad the shortest digits instead of the exact ones: the largest float is written as
// 34028235 followed by zeros, although its exact value begins 340282346. Reading the text back
// must still give the same float.
TEST(JsonWriter, F32PlainWritesEveryExponentInPlainDecimal) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1e13f, "10000000000000.0"}, {1e-7f, "0.0000001"}, {11.0f, "11.0"},
        {-2.5e-9f, "-0.0000000025"}, {3.4028235e38f, "340282350000000000000000000000000000000.0"},
    };
    for (const auto& c : cases) {
        std::string out;
        oj::Writer(out).f32_plain(c.value);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(oj::from_text<float>(out).value(), c.value) << c.text;
    }
}

TEST(JsonWriter, NonFiniteFloatsAreNull) {
    EXPECT_EQ(f64_text(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(f64_text(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(f32_text(std::numeric_limits<float>::infinity()), "null");
}

TEST(JsonWriter, EscapesOnlyQuotesBackslashAndControls) {
    std::string s;
    oj::append_quoted(s, "a\"b\\c\td/é\x1f\x1b\x7f\b\f\n\r");
    EXPECT_EQ(s, "\"a\\\"b\\\\c\\td/é\\u001f\\u001b\x7f\\b\\f\\n\\r\"");
}

TEST(JsonWriter, InvalidUtf8IsWrittenAsReplacementCharacter) {
    std::string s;
    // The literal is split because a hex escape takes in every hex digit that follows, and `b` is
    // one. The bytes ED A0 80 encode a surrogate, which UTF-8 forbids; each of the three is
    // replaced separately.
    oj::append_quoted(s, "a\xff" "b\xed\xa0\x80");
    EXPECT_EQ(s, "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

// Nested containers of every kind, empty ones included.
void write_nested(oj::Writer& w) {
    // Inside an object each value needs its `key` call first, while array elements are written
    // without one. Both layout tests depend on this exact sequence, so a change here must be made
    // in both expected texts.
    w.begin_object();
    w.key("name");
    w.string("S");
    w.key("list");
    w.begin_array();
    w.uint(1);
    w.begin_object();
    w.end_object();
    w.begin_array();
    w.end_array();
    w.begin_object();
    w.key("k");
    w.null();
    w.end_object();
    w.end_array();
    w.key("neg");
    w.sint(-3);
    w.key("b");
    w.boolean(true);
    w.key("f");
    w.f32(64.0f);
    w.end_object();
}

TEST(JsonWriter, LaysOutNestedContainersTwoBlanksPerLevel) {
    std::string out;
    oj::Writer w(out);
    write_nested(w);
    EXPECT_EQ(out,
              "{\n"
              "  \"name\": \"S\",\n"
              "  \"list\": [\n"
              "    1,\n"
              "    {},\n"
              "    [],\n"
              "    {\n"
              "      \"k\": null\n"
              "    }\n"
              "  ],\n"
              "  \"neg\": -3,\n"
              "  \"b\": true,\n"
              "  \"f\": 64.0\n"
              "}");
}

TEST(JsonWriter, CompactLayoutWritesNoWhiteSpace) {
    std::string out;
    oj::Writer w(out, oj::Writer::Layout::Compact);
    write_nested(w);
    EXPECT_EQ(out, R"({"name":"S","list":[1,{},[],{"k":null}],"neg":-3,"b":true,"f":64.0})");
}

// Keeps each chunk a streaming writer hands on.
struct Chunks final : orlith_core::ByteSink {
    std::vector<std::string> parts;
    // Copies the bytes into a string of its own, so a chunk stays valid after the writer reuses
    // its buffer.
    void write(std::string_view bytes) override { parts.emplace_back(bytes); }
};

TEST(JsonWriter, StreamsTheSameTextThroughABoundedBuffer) {
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 0; i < 300; ++i) rows.emplace_back("row \"" + std::to_string(i) + "\"", i * 0.37);
    std::string whole;
    ASSERT_TRUE(oj::to_text(rows, whole));

    // A text longer than the buffer may pass it by one value: no value here is longer than this.
    constexpr std::size_t longest_value = 40;
    for (const std::size_t buffer : {0, 1, 7, 64, 4096}) {
        SCOPED_TRACE(buffer);
        Chunks chunks;
        oj::Writer writer(chunks, buffer);
        oj::Codec<decltype(rows)>::write(writer, rows);
        // Hands on what is still buffered; without it the joined text would lack its tail.
        writer.flush();
        std::string joined;
        for (const auto& part : chunks.parts) joined += part;
        EXPECT_EQ(joined, whole);
        ASSERT_GT(chunks.parts.size(), 1u);
        // The last chunk is left out because it holds whatever remained at the flush and may be
        // shorter than the buffer. The others must have filled the buffer first: with a size of 64
        // they hold from 64 to 104 bytes.
        for (std::size_t i = 0; i + 1 < chunks.parts.size(); ++i) {
            EXPECT_GE(chunks.parts[i].size(), buffer);
            EXPECT_LE(chunks.parts[i].size(), buffer + longest_value);
        }
    }

    // `to_stream` is called without a buffer size, and this text must reach the sink in a single
    // piece.
    Chunks at_once;
    ASSERT_TRUE(oj::to_stream(rows, at_once));
    ASSERT_EQ(at_once.parts.size(), 1u);
    EXPECT_EQ(at_once.parts[0], whole);
}

}  // namespace
