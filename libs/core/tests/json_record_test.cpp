/*
 * Checks how C++ structs, enums and variants turn into JSON text or in-memory JSON values and
 * back. Small sample types are described by specialized tables of names, fields and policies, and
 * the tests drive those tables through `to_text`, `from_text`, `to_value` and `from_value`.
 * Failures are compared as complete messages, so wording, line and column are all part of what is
 * fixed here. Reading from text reports a position, while reading from an in-memory value does
 * not, and the two word some failures differently.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "orlith_core/json/record.h"
#include "orlith_core/json/value.h"

namespace oj = orlith_core::json;

namespace {

enum class CalcMode { Automatic, AutomaticExceptTables, Manual };
enum class Side { Left, Right };

struct Point {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool operator==(const Point&) const = default;
};

// Carries one field for each combination of policies under test: required, absent when missing,
// defaulted when missing, and left out when empty. The non-zero default of `level` lets a test
// tell a kept default from a zeroed field.
struct Book {
    std::vector<Point> sheets;
    std::optional<std::string> title;
    CalcMode calc = CalcMode::Automatic;
    std::map<std::uint32_t, double> widths;
    std::optional<float> zoom;
    std::uint8_t level = 7;
    bool operator==(const Book&) const = default;
};

// Has a single field so that the length message must use the singular "1 element".
struct Flag {
    bool on = false;
};

struct Pattern {
    std::string name;
    std::uint8_t scale = 0;
    bool operator==(const Pattern&) const = default;
};

using FillStorage = std::variant<std::monostate, std::uint32_t, Pattern>;
// A type of its own rather than an alias, because an alias would be the same type as any other
// variant with these alternatives, and the `Variant` table below would then belong to all of them.
struct Fill : FillStorage {
    using FillStorage::FillStorage;
};

}  // namespace

// The unnamed namespace is closed before the tables because a specialization must be declared in a
// namespace that encloses `orlith_core::json`, which the unnamed one does not.
template <>
struct oj::Enum<CalcMode> {
    // The array holds only strings, so a tag is tied to its enumerator by position: index 2 is
    // `Manual`. Reordering the enum means reordering the tags.
    static constexpr std::string_view tags[] = {"Automatic", "AutomaticExceptTables", "Manual"};
};
template <>
struct oj::Enum<Side> {
    static constexpr std::string_view tags[] = {"Left", "Right"};
};
template <>
struct oj::Record<Point> {
    static constexpr std::string_view name = "Point";
    static constexpr FieldOps fields[] = {field<&Point::row>("row"), field<&Point::col>("col")};
};
template <>
struct oj::Record<Book> {
    static constexpr std::string_view name = "Book";
    // The order here is both the order of keys in written text and the order of elements in the
    // array form. A field without a policy, such as `sheets` or `calc`, must be present. `zoom`
    // may be missing on reading but is still written as null, since it has no omit policy.
    static constexpr FieldOps fields[] = {
        field<&Book::sheets>("sheets"),
        field<&Book::title>("title", Missing::Absent, Emit::OmitIfAbsent),
        field<&Book::calc>("calc"),
        field<&Book::widths>("widths", Missing::Default, Emit::OmitIfEmpty),
        field<&Book::zoom>("zoom", Missing::Absent),
        field<&Book::level>("level", Missing::Default),
    };
};
template <>
struct oj::Record<Flag> {
    static constexpr std::string_view name = "Flag";
    static constexpr FieldOps fields[] = {field<&Flag::on>("on")};
};
template <>
struct oj::Record<Pattern> {
    [[maybe_unused]] static constexpr std::string_view name = "Pattern";  // read only as a variant's struct
    static constexpr FieldOps fields[] = {field<&Pattern::name>("name"), field<&Pattern::scale>("scale")};
};
template <>
struct oj::Variant<Fill> {
    using Storage = FillStorage;
    static constexpr std::string_view name = "Fill";
    // The number in each entry is the index of the alternative in `FillStorage`, so a change to
    // the order of that variant must be repeated here.
    static constexpr AltOps alternatives[] = {
        unit_alt<Storage, 0>("None"),
        newtype_alt<Storage, 1>("Rgb"),
        struct_alt<Storage, 2>("Pattern"),
    };
};

namespace {

// Gives the error text, or an empty string when the read succeeds. An input that is accepted by
// mistake therefore fails the comparison with its expected message.
template <typename T>
std::string failure(std::string_view text) {
    const auto r = oj::from_text<T>(text);
    return r ? "" : r.error();
}

// With `title` absent and `widths` empty both keys vanish, while the empty `zoom` stays as null
// and `level` is written although it equals its default.
TEST(JsonRecord, WritesFieldsInDeclaredOrderAndOmitsByPolicy) {
    Book book;
    book.sheets.push_back({1, 2});
    std::string out;
    oj::to_text(book, out);
    EXPECT_EQ(out,
              "{\n"
              "  \"sheets\": [\n"
              "    {\n"
              "      \"row\": 1,\n"
              "      \"col\": 2\n"
              "    }\n"
              "  ],\n"
              "  \"calc\": \"Automatic\",\n"
              "  \"zoom\": null,\n"
              "  \"level\": 7\n"
              "}");
    book.title = "T";
    book.widths = {{10, 2.5}, {2, 1.0}};
    out.clear();
    oj::to_text(book, out);
    // Looking for the key together with the one after it proves the place of `title`, not just its
    // presence.
    EXPECT_NE(out.find("\"title\": \"T\",\n  \"calc\""), std::string::npos);
    // Map keys are written in numeric order, so 2 comes before 10; sorted as strings, "10" would
    // come first.
    EXPECT_NE(out.find("\"widths\": {\n    \"2\": 1.0,\n    \"10\": 2.5\n  },"), std::string::npos);
}

TEST(JsonRecord, RoundTripsThroughTextAndInMemoryValues) {
    Book book;
    book.sheets.push_back({1, 2});
    book.sheets.push_back({3, 4});
    book.title = "Q\"1\"";
    book.calc = CalcMode::Manual;
    book.widths = {{0, 0.1}, {7, -1e300}};
    // 0.1f has no exact binary form. Text needs only enough digits to restore the float, whereas
    // the in-memory value holds a double, so the dump below shows the widened 0.10000000149011612.
    // Both must read back to the same float.
    book.zoom = 0.1f;
    book.level = 255;

    std::string text;
    oj::to_text(book, text);
    const auto from_text = oj::from_text<Book>(text);
    ASSERT_TRUE(from_text) << from_text.error();
    EXPECT_EQ(*from_text, book);

    nlohmann::json value;
    oj::to_value(book, value);
    // `nlohmann::json` sorts object keys by name, so the dump starts with `calc` and not with the
    // declared first field `sheets`.
    EXPECT_EQ(value.dump(),
              "{\"calc\":\"Manual\",\"level\":255,\"sheets\":[{\"col\":2,\"row\":1},{\"col\":4,\"row\":3}],"
              "\"title\":\"Q\\\"1\\\"\",\"widths\":{\"0\":0.1,\"7\":-1e+300},\"zoom\":0.10000000149011612}");
    const auto from_value = oj::from_value<Book>(value);
    ASSERT_TRUE(from_value) << from_value.error();
    EXPECT_EQ(*from_value, book);
}

TEST(JsonRecord, ObjectAndArrayFormFailures) {
    // The column counts from 1 and points at the last byte read when the fault was found. For the
    // repeated `sheets` that is 23, the closing quote of the second key. The key 4294967296 is one
    // above the largest u32 and is reported at its last digit, column 55. In the array form the
    // reported length is the index of the first field that cannot be filled: three elements give
    // "invalid length 4", because `widths` at index 3 takes its default but `zoom` at index 4 may
    // be missing only in the object form.
    const struct {
        std::string_view text;
        const char* message;
    } cases[] = {
        {"{}", "missing field `sheets` at line 1 column 2"},
        {"{\"sheets\": [], \"sheets\": []}", "duplicate field `sheets` at line 1 column 23"},
        {"{\"sheets\": [], \"zoom\": null}", "missing field `calc` at line 1 column 28"},
        {"{\"sheets\": [], \"calc\": \"manual\"}",
         "unknown variant `manual`, expected one of `Automatic`, `AutomaticExceptTables`, `Manual` at line 1 column 31"},
        {"{\"sheets\": [], \"calc\": {\"Manual\": 1}}", "invalid type: integer `1`, expected unit at line 1 column 35"},
        {"{\"sheets\": [], \"calc\": 2}", "expected value at line 1 column 24"},
        {"{\"sheets\": [], \"calc\": {}}", "expected value at line 1 column 25"},
        {"{\"sheets\": [], \"calc\": {\"Manual\": null, \"x\": 1}}", "expected value at line 1 column 38"},
        {"{\"sheets\": [{\"row\": 1}], \"calc\": \"Manual\"}", "missing field `col` at line 1 column 22"},
        {"{\"sheets\": 1, \"calc\": \"Manual\"}", "invalid type: integer `1`, expected a sequence at line 1 column 12"},
        {"{\"sheets\": [], \"calc\": \"Manual\", \"widths\": {\" 1\": 2}}",
         "invalid value: expected key to be a number in quotes at line 1 column 45"},
        {"{\"sheets\": [], \"calc\": \"Manual\", \"widths\": {\"1x\": 2}}", "expected `\"` at line 1 column 47"},
        {"{\"sheets\": [], \"calc\": \"Manual\", \"widths\": {\"4294967296\": 2}}",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 55"},
        {"5", "invalid type: integer `5`, expected struct Book at line 1 column 1"},
        {"[]", "invalid length 0, expected struct Book with 6 elements at line 1 column 2"},
        {"[[], null]", "invalid length 2, expected struct Book with 6 elements at line 1 column 10"},
        {"[[], null, \"Manual\"]", "invalid length 4, expected struct Book with 6 elements at line 1 column 20"},
        {"[[], null, \"Manual\", {}, null, 1, 2]", "trailing characters at line 1 column 35"},
        {"[[], null, \"Manual\", {}, null, 1,]", "trailing comma at line 1 column 34"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure<Book>(c.text), c.message) << c.text;
    EXPECT_EQ(failure<Flag>("[]"), "invalid length 0, expected struct Flag with 1 element at line 1 column 2");
}

// Unknown keys are skipped with whatever they nest, a struct may come as an array, and a unit
// variant may come as a map to null. A repeated map key keeps its last value, here 3, unlike a
// repeated struct field, which is an error.
TEST(JsonRecord, ReadsWhatTheFormsAllow) {
    const auto book = oj::from_text<Book>(
        "{\"extra\": {\"deep\": [1, {\"x\": null}]}, \"sheets\": [[2, 3]], \"calc\": {\"Manual\": null},"
        " \"widths\": {\"1\": 2, \"1\": 3}}");
    ASSERT_TRUE(book) << book.error();
    EXPECT_EQ(book->sheets, (std::vector<Point>{{2, 3}}));
    EXPECT_EQ(book->calc, CalcMode::Manual);
    EXPECT_EQ(book->widths, (std::map<std::uint32_t, double>{{1, 3.0}}));
    EXPECT_EQ(book->level, 7);
    EXPECT_FALSE(book->title);

    // Only the last field, `level`, is left out, and it has a default, so five elements are enough
    // for six fields.
    const auto short_list = oj::from_text<Book>("[[], \"T\", \"Manual\", {}, 2]");
    ASSERT_TRUE(short_list) << short_list.error();
    EXPECT_EQ(short_list->title, "T");
    EXPECT_EQ(short_list->zoom, 2.0f);
    EXPECT_EQ(short_list->level, 7);
}

TEST(JsonRecord, VariantsReadTheirThreeShapes) {
    const struct {
        std::string_view text;
        Fill value;
    } reads[] = {
        {"\"None\"", Fill{}},
        {"{\"None\": null}", Fill{}},
        {"{\"Rgb\": 5}", Fill{std::uint32_t{5}}},
        {"{\"Pattern\": {\"name\": \"x\", \"scale\": 2}}", Fill{Pattern{"x", 2}}},
        {"{\"Pattern\": [\"x\", 2]}", Fill{Pattern{"x", 2}}},
    };
    for (const auto& c : reads) {
        const auto r = oj::from_text<Fill>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error();
        // The casts compare the underlying variants: the same alternative must be held, with equal
        // content.
        EXPECT_EQ(static_cast<const FillStorage&>(*r), static_cast<const FillStorage&>(c.value)) << c.text;
        std::string text;
        oj::to_text(*r, text);
        // Writing the result and reading it again shows that whichever input shape was used, the
        // written shape is one the reader accepts.
        EXPECT_EQ(static_cast<const FillStorage&>(*oj::from_text<Fill>(text)), static_cast<const FillStorage&>(c.value));
    }
    const struct {
        std::string_view text;
        const char* message;
    } failures[] = {
        {"\"Rgb\"", "invalid type: string \"Rgb\", expected newtype variant at line 1 column 5"},
        {"\"Pattern\"", "invalid type: string \"Pattern\", expected struct variant at line 1 column 9"},
        {"{\"Pattern\": [\"x\"]}", "invalid length 1, expected struct variant Fill::Pattern with 2 elements at line 1 column 17"},
        {"{\"Pattern\": 1}", "invalid type: integer `1`, expected struct variant Fill::Pattern at line 1 column 13"},
        {"{\"Solid\": 1}", "unknown variant `Solid`, expected one of `None`, `Rgb`, `Pattern` at line 1 column 8"},
        {"{\"None\": 0}", "invalid type: integer `0`, expected unit at line 1 column 10"},
        {"{1: 0}", "key must be a string at line 1 column 2"},
    };
    for (const auto& c : failures) EXPECT_EQ(failure<Fill>(c.text), c.message) << c.text;
    // Two tags are joined with "or"; three or more use the "one of" list seen above.
    EXPECT_EQ(failure<Side>("\"Up\""), "unknown variant `Up`, expected `Left` or `Right` at line 1 column 4");
}

// The messages also differ in substance from those for text: a number in place of an enum is named
// as a wrong type, and a second key beside `Manual` is reported as a map with too many keys, where
// the text reader says "expected value" for both.
TEST(JsonRecord, InMemoryFailuresCarryNoPosition) {
    const struct {
        const char* value;
        const char* message;
    } cases[] = {
        {"{}", "missing field `sheets`"},
        {"{\"sheets\": [], \"calc\": 2}", "invalid type: integer `2`, expected variant identifier"},
        {"{\"sheets\": [], \"calc\": {\"Manual\": null, \"x\": null}}", "invalid value: map, expected map with a single key"},
        {"{\"sheets\": [[1, 2, 3]], \"calc\": \"Manual\"}", "invalid length 3, expected fewer elements in array"},
        {"{\"sheets\": [{\"row\": -1, \"col\": 0}], \"calc\": \"Manual\"}", "invalid value: integer `-1`, expected u32"},
        {"{\"sheets\": [], \"calc\": \"Manual\", \"widths\": {\"a\": 1}}", "invalid value: expected key to be a number in quotes"},
        {"[[], null]", "invalid length 2, expected struct Book with 6 elements"},
    };
    for (const auto& c : cases) {
        const auto r = oj::from_value<Book>(nlohmann::json::parse(c.value));
        EXPECT_EQ(r ? "" : r.error(), c.message) << c.value;
    }
}

}  // namespace
