/*
 * Checks the JSON form of comments, hyperlinks and the map from cells to comments, both as text
 * and, for the first two, as an in-memory value. Records are written with text_of and read back
 * with from_text, then compared whole; refused input goes through read_failure, whose message is
 * compared. The map tests drive the codec's write and read themselves through a json::Writer and a
 * json::Source. No state is shared between tests, so they may run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "json_forms.h"
#include "orlith_model/doc/cellmap.h"
#include "orlith_model/doc/comment.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_core::addr::CellRef;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;
using orlith_model::testing::without_position;

// Used by the round trip and by the key-order test. The dates must stay non-empty, because the
// second test expects a `dates` key.
Comment thread() {
    Comment comment{"Ana", "Check the totals", {{"Ben", "Done"}, {"Ana", "Thanks"}}, true, true, false, {}, nullptr};
    // The empty string in the middle has to survive: dropping it would move the last date from
    // index 2 to index 1 and the records would no longer be equal.
    comment.dates = {"2024-03-01T10:15:00Z", "", "2024-03-02T08:00:00.5+01:00"};
    return comment;
}

TEST(CommentJson, RoundTripsAThreadWithDates) {
    const Comment comment = thread();
    auto back = json::from_text<Comment>(text_of(comment));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, comment);
}

TEST(CommentJson, AnEmptyDateListLeavesItsKeyOut) {
    const Comment note{"Ana", "Remember", {}, false, false, true, {}, nullptr};
    EXPECT_EQ(text_of(note),
              "{\n  \"author\": \"Ana\",\n  \"text\": \"Remember\",\n  \"replies\": [],\n  \"threaded\": false,\n"
              "  \"resolved\": false,\n  \"visible\": true\n}");
    // An explicit empty list and an array that stops before the dates both give the same record as
    // the text without the key.
    for (const char* text : {R"({"author": "Ana", "text": "Remember", "replies": [], "threaded": false,
                                "resolved": false, "visible": true, "dates": []})",
                             R"(["Ana", "Remember", [], false, false, true])"}) {
        auto back = json::from_text<Comment>(text);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, note);
    }
}

TEST(CommentJson, ReadFailures) {
    // `visible` is kept out of the shared flags so that a row can omit it. The second row lacks
    // both `author` and `visible`, and the message names `author`, the earlier field.
    const std::string flags = R"("threaded": false, "resolved": false)";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {R"({"author": "A", "text": "t", "replies": [], )" + flags + "}", "missing field `visible`"},
        {R"({"text": "t", "replies": [], )" + flags + "}", "missing field `author`"},
        {R"({"author": "A", "text": "t", "replies": [["B"]], "visible": true, )" + flags + "}",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"author": "A", "text": "t", "replies": [["B", "x", "y"]], "visible": true, )" + flags + "}",
         "trailing characters"},
        {R"({"author": "A", "text": "t", "replies": [], "visible": true, "dates": [1], )" + flags + "}",
         "invalid type: integer `1`, expected a string"},
        {R"({"author": null, "text": "t", "replies": [], "visible": true, )" + flags + "}",
         "invalid type: null, expected a string"},
        {R"({"author": "A", "author": "B"})", "duplicate field `author`"},
        {R"(["A", "t", [], false, false])", "invalid length 5, expected struct Comment with 7 elements"},
        {R"(["A", "t", [], false, false, true, [], 1])", "trailing characters"},
        {R"("note")", "invalid type: string \"note\", expected struct Comment"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_failure<Comment>(c.text), c.message) << c.text;
}

// The text form keeps declaration order, but nlohmann::json keeps object members sorted by key, so
// `dates` comes second here rather than last.
TEST(CommentJson, InMemoryValueSortsItsKeys) {
    const auto value = orlith_model::doc::serialize(thread());
    ASSERT_TRUE(value) << value.error();
    std::string keys;
    for (const auto& [key, member] : value->items()) keys += key + " ";
    EXPECT_EQ(keys, "author dates replies resolved text threaded visible ");
    EXPECT_EQ((*value)["replies"][1], nlohmann::json::array({"Ana", "Thanks"}));
    const auto plain = orlith_model::doc::serialize(Comment{});
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_FALSE(plain->contains("dates"));
}

TEST(HyperlinkJson, OnlyTheTargetIsRequired) {
    auto link = json::from_text<Hyperlink>(R"({"target": "https://example.com", "extra": {"a": [1]}})");
    ASSERT_TRUE(link) << link.error();
    // The unknown `extra` member is skipped along with its nested array, and the three absent
    // members take their defaults.
    EXPECT_EQ(*link, (Hyperlink{"https://example.com", std::nullopt, false, std::nullopt}));
    EXPECT_EQ(text_of(*link),
              "{\n  \"target\": \"https://example.com\",\n  \"tooltip\": null,\n  \"external\": false\n}");
    const auto value = orlith_model::doc::serialize(*link);
    ASSERT_TRUE(value) << value.error();
    EXPECT_EQ(*value, nlohmann::json::parse(R"({"external": false, "target": "https://example.com", "tooltip": null})"));

    const Hyperlink full{"Book.xlsx", "Open the book", true, "the book"};
    auto back = json::from_text<Hyperlink>(text_of(full));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, full);

    EXPECT_EQ(read_failure<Hyperlink>(R"({"tooltip": "t"})"), "missing field `target`");
    EXPECT_EQ(read_failure<Hyperlink>(R"(["#Sheet2!A1"])"),
              "invalid length 1, expected struct Hyperlink with 4 elements");
    // By key the tooltip may be missing, but by position it has to be present, if only as null.
    // One element therefore fails, while two are enough and `external` falls back to false.
    auto two = json::from_text<Hyperlink>(R"(["#Sheet2!A1", null])");
    ASSERT_TRUE(two) << two.error();
    EXPECT_FALSE(two->external);
}

using CommentCodec = cellmap::Codec<Comment>;

// CellRef holds a zero-based row, then column: {1, 0} is A2, {0, 26} is AA1 and {0, 1} is B1.
// Sorting the keys as strings would give A2, AA1, B1, the reverse of the row-by-row order expected
// here.
TEST(CommentMapJson, WritesRowByRowUnderA1Keys) {
    const Comment note{"A", "n", {}, false, false, false, {}, nullptr};
    const CommentMap comments{{CellRef{1, 0}, note}, {CellRef{0, 26}, note}, {CellRef{0, 1}, note}};
    std::string text;
    json::Writer writer(text);
    CommentCodec::write(writer, comments);
    const auto b1 = text.find("\"B1\""), aa1 = text.find("\"AA1\""), a2 = text.find("\"A2\"");
    // Checking `a2` alone is enough: npos is the largest position, so the two comparisons below
    // also fail if B1 or AA1 was not found.
    ASSERT_NE(a2, std::string::npos) << text;
    EXPECT_LT(b1, aa1);
    EXPECT_LT(aa1, a2);

    CommentMap back;
    ASSERT_TRUE(json::read_text(text, [&](json::Source& s) { CommentCodec::read(s, back); }));
    EXPECT_EQ(back, comments);
}

TEST(CommentMapJson, KeysMustBeExactlyOneCell) {
    const std::string note = R"({"author": "A", "text": "n", "replies": [], "threaded": false, "resolved": false,
                                 "visible": false})";
    // Lower case, dollar signs and a leading zero in the row are accepted. All three name B7,
    // which is row 6 and column 1 when counted from zero.
    for (const char* key : {"b7", "$B$7", "B$07"}) {
        CommentMap map;
        auto read = json::read_text("{\"" + std::string(key) + "\": " + note + "}",
                                    [&](json::Source& s) { CommentCodec::read(s, map); });
        ASSERT_TRUE(read) << key << ": " << read.error();
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.begin()->first, (CellRef{6, 1})) << key;
    }
    // XFE is one column past XFD, the last of 16384, and 1048577 is one row past the last. The
    // others have row zero, too many digits, no text, a trailing space, a range or a sheet name.
    for (const char* key : {"A0", "XFE1", "A1048577", "A00000001", "", "B7 ", "B7:C8", "Sheet1!B7"}) {
        CommentMap map;
        auto read = json::read_text("{\"" + std::string(key) + "\": " + note + "}",
                                    [&](json::Source& s) { CommentCodec::read(s, map); });
        ASSERT_FALSE(read) << key;
        EXPECT_EQ(without_position(read.error()),
                  "invalid cell reference `" + std::string(key) + "`");
    }
}

}  // namespace
