#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "orlith_core/json/reader.h"

namespace oj = orlith_core::json;

namespace {

// The failure message of reading `text` as any one value, or "" when it reads.
std::string skip_failure(std::string_view text) {
    const auto r = oj::read_text(text, [](oj::Source& s) { s.skip(); });
    return r ? "" : r.error();
}

TEST(JsonReader, SyntaxFailuresCarryMessageAndPosition) {
    const struct {
        std::string_view text;
        const char* message;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"{} x", "trailing characters at line 1 column 4"},
        {"{}{}", "trailing characters at line 1 column 3"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\": 1,\n}", "trailing comma at line 2 column 1"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\": 1 \"b\"}", "expected `,` or `}` at line 1 column 9"},
        {"{1: 2}", "key must be a string at line 1 column 2"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"{\"a\": 1", "EOF while parsing an object at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"[trux]", "expected ident at line 1 column 5"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"a\\x\"", "invalid escape at line 1 column 4"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 8"},
        {"{\n  \"a\": x\n}", "expected value at line 2 column 8"},
        {"{}\n \t\r\n  ", ""},
        {"[1, -0.5e+3, true, false, null, \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\", {\"k\": [{}]}]", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(skip_failure(c.text), c.message) << c.text;
}

TEST(JsonReader, NestingStopsAtTheHundredAndTwentyEighthLevel) {
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_EQ(skip_failure(nested(127)), "");
    EXPECT_EQ(skip_failure(nested(128)), "recursion limit exceeded at line 1 column 128");
    EXPECT_EQ(skip_failure("{\"unknown\": " + nested(127) + "}"), "recursion limit exceeded at line 1 column 139");
}

std::string u8_result(std::string_view text) {
    std::uint64_t v = 0;
    const auto r = oj::read_text(text, [&](oj::Source& s) { v = s.read_uint(255, "u8"); });
    return r ? std::to_string(v) : r.error();
}

TEST(JsonReader, UnsignedFieldsCheckTypeAndRange) {
    const struct {
        std::string_view text;
        const char* result;
    } cases[] = {
        {"255", "255"},
        {" 0 ", "0"},
        {"256", "invalid value: integer `256`, expected u8 at line 1 column 3"},
        {"-1", "invalid value: integer `-1`, expected u8 at line 1 column 2"},
        {"1.0", "invalid type: floating point `1.0`, expected u8 at line 1 column 3"},
        {"5e0", "invalid type: floating point `5.0`, expected u8 at line 1 column 3"},
        {"-0", "invalid type: floating point `-0.0`, expected u8 at line 1 column 2"},
        {"18446744073709551616",
         "invalid type: floating point `18446744073709552000.0`, expected u8 at line 1 column 20"},
        {"\"5\"", "invalid type: string \"5\", expected u8 at line 1 column 3"},
        {"null", "invalid type: null, expected u8 at line 1 column 4"},
        {"true", "invalid type: boolean `true`, expected u8 at line 1 column 4"},
        {"[1]", "invalid type: sequence, expected u8 at line 1 column 0"},
        {"{}", "invalid type: map, expected u8 at line 1 column 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(u8_result(c.text), c.result) << c.text;
}

TEST(JsonReader, SignedFieldsAcceptTheirRange) {
    std::int64_t v = 0;
    EXPECT_TRUE(oj::read_text("-32768", [&](oj::Source& s) { v = s.read_sint(-32768, 32767, "i16"); }));
    EXPECT_EQ(v, -32768);
    const auto r = oj::read_text("32768", [&](oj::Source& s) { v = s.read_sint(-32768, 32767, "i16"); });
    EXPECT_EQ(r.error(), "invalid value: integer `32768`, expected i16 at line 1 column 5");
}

TEST(JsonReader, FloatsRoundCorrectlyAndUnderflowToZero) {
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"2", 2.0},         {"-7", -7.0},       {"1e-400", 0.0},
        {"5e-324", 5e-324}, {"1e308", 1e308},   {"0.30000000000000004", 0.1 + 0.2},
        {"18446744073709551616", 18446744073709551616.0}, {"-1e-400", -0.0},
    };
    for (const auto& c : cases) {
        double v = -1;
        ASSERT_TRUE(oj::read_text(c.text, [&](oj::Source& s) { v = s.read_f64(); })) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
}

// Short decimals take an exact path of their own; it must give from_chars' double
// on both sides of its limits (2^53 digits, powers of ten up to 22).
TEST(JsonReader, ShortDecimalsReadAsFromCharsReadsThem) {
    std::mt19937_64 random(7);
    const std::string_view samples[] = {"9007199254740992", "9007199254740993", "-0",    "-0.0",
                                        "0.000",            "1e22",             "1e23",  "123456789e-22",
                                        "123456789e-23",    "4.35",             "0.1e1", "1.7976931348623157e308"};
    std::vector<std::string> texts(std::begin(samples), std::end(samples));
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::to_string(random() >> (random() % 64));
        if (random() % 2) text.insert(random() % text.size() + (text.size() > 1 ? 0 : 1), ".");
        if (text.front() == '.' || text.back() == '.') text.insert(text.back() == '.' ? text.size() : 0, "0");
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
        if (random() % 2) text.insert(0, "-");
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double v = -1;
        ASSERT_TRUE(oj::read_text(text, [&](oj::Source& s) { v = s.read_f64(); })) << text;
        ASSERT_EQ(v, expected) << text;
        ASSERT_EQ(std::signbit(v), std::signbit(expected)) << text;
    }
}

TEST(JsonReader, F32RefusesNumbersThatNarrowToInfinity) {
    float v = 0;
    EXPECT_TRUE(oj::read_text("3.4028235e38", [&](oj::Source& s) { v = s.read_f32(); }));
    EXPECT_EQ(v, 3.4028235e38f);
    EXPECT_TRUE(oj::read_text("0.1", [&](oj::Source& s) { v = s.read_f32(); }));
    EXPECT_EQ(v, 0.1f);
    const auto r = oj::read_text("1e39", [&](oj::Source& s) { v = s.read_f32(); });
    EXPECT_EQ(r.error(),
              "invalid value: floating point `1000000000000000000000000000000000000000.0`, expected f32 at line 1 "
              "column 4");
}

TEST(JsonReader, StringsDecodeEscapesAndSurrogatePairs) {
    std::string v;
    ASSERT_TRUE(oj::read_text("\"a\\u00E9\\ud83d\\ude00\\/\\\"é\"",
                              [&](oj::Source& s) { v = std::string(s.read_string()); }));
    EXPECT_EQ(v, "aé😀/\"é");
}

// Strings and white space are scanned a word at a time: each byte that ends a
// plain run must be found wherever it falls in the word, and near the text's end.
TEST(JsonReader, FindsStringAndWhiteSpaceStopsAtEveryOffset) {
    const struct {
        std::string_view inside;  // written into the string
        std::string_view read;    // what the reader gives, or the failure's start
        bool fails;
    } stops[] = {
        {"\\n", "\n", false},
        {"é", "é", false},
        {"\x7F", "\x7F", false},
        {"\x01", "control character", true},
        {"\xFF", "invalid unicode code point", true},
    };
    for (std::size_t before = 0; before < 20; ++before) {
        for (const auto& stop : stops) {
            const std::string text = std::string(before, ' ') + "\"" + std::string(before, 'a') +
                                     std::string(stop.inside) + "b\"" + std::string(before, '\n');
            std::string v;
            const auto r = oj::read_text(text, [&](oj::Source& s) { v = std::string(s.read_string()); });
            if (stop.fails) {
                ASSERT_FALSE(r) << text;
                EXPECT_EQ(r.error().rfind(stop.read, 0), 0u) << r.error();
                EXPECT_NE(r.error().find("column " + std::to_string(2 * before + 2)), std::string::npos) << r.error();
            } else {
                ASSERT_TRUE(r) << r.error();
                EXPECT_EQ(v, std::string(before, 'a') + std::string(stop.read) + "b");
            }
        }
        EXPECT_EQ(skip_failure(std::string(before, ' ') + "\x01"), "expected value at line 1 column " +
                                                                        std::to_string(before + 1));
    }
}

TEST(JsonReader, CapturedValueReadsAgainWithDocumentPositions) {
    const std::string text = "{\"v\": [1,\n \"x\"], \"t\": 0}";
    const auto r = oj::read_text(text, [](oj::Source& s) {
        std::string_view key;
        s.begin_object();
        ASSERT_TRUE(s.next_key(key));
        const oj::Captured payload = s.capture();
        while (s.next_key(key)) s.skip();
        auto again = s.replay(payload);
        again->begin_array();
        ASSERT_TRUE(again->next_element());
        EXPECT_EQ(again->read_uint(9, "u8"), 1u);
        ASSERT_TRUE(again->next_element());
        again->read_uint(9, "u8");
    });
    EXPECT_EQ(r.error(), "invalid type: string \"x\", expected u8 at line 2 column 4");
}

// Reads any one value and writes down what it read.
std::string describe_all(oj::Source& s) {
    std::string out;
    switch (s.peek()) {
        case oj::Kind::Object: {
            s.begin_object();
            std::string_view key;
            out = "{";
            while (s.next_key(key)) out += std::string(key) + ":" + describe_all(s) + ",";
            return out + "}";
        }
        case oj::Kind::Array:
            s.begin_array();
            out = "[";
            while (s.next_element()) out += describe_all(s) + ",";
            return out + "]";
        case oj::Kind::String: return oj::describe_string(s.string());
        case oj::Kind::Number: return oj::describe(s.number());
        case oj::Kind::Bool: return s.boolean() ? "true" : "false";
        case oj::Kind::Null: s.null(); return "null";
        default: s.fail("unexpected");
    }
}

TEST(JsonReader, ProgressReportsEachStepPassedAndReadsTheSame) {
    const std::string text = "{\"a\": [1, 2, 3, 4],\n \"bb\": {\"c\": \"x\", \"d\": [[], {}]}, \"e\": null}";
    std::string plain;
    ASSERT_TRUE(oj::read_text(text, [&](oj::Source& s) { plain = describe_all(s); }));
    for (const std::size_t step : {0, 1, 9, 30}) {
        SCOPED_TRACE(step);
        std::vector<std::size_t> passed;
        std::string seen;
        const oj::Progress progress{step, [&](std::size_t offset) { passed.push_back(offset); }};
        ASSERT_TRUE(oj::read_text(text, [&](oj::Source& s) { seen = describe_all(s); }, progress));
        EXPECT_EQ(seen, plain);
        ASSERT_FALSE(passed.empty());
        EXPECT_GE(passed.front(), step);
        for (std::size_t i = 1; i < passed.size(); ++i)
            EXPECT_GE(passed[i] - passed[i - 1], std::max<std::size_t>(step, 1));
        EXPECT_LE(passed.back(), text.size());
    }
}

}  // namespace
