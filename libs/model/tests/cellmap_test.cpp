/*
 * Checks maps from cells to values stored as JSON objects with A1-style keys. Writing goes through
 * a writer into a string; reading goes through a helper that turns the source's error into a
 * result. The reading tests settle which spelling wins when several keys name one cell, and which
 * error is reported first.
 */
#include <gtest/gtest.h>

#include "orlith_model/doc/cellmap.h"

namespace oj = orlith_core::json;
namespace cellmap = orlith_model::cellmap;
using orlith_core::addr::CellRef;
using Notes = std::map<CellRef, std::string>;

namespace {

// The callback assigns the map, but a failure recorded by the source wins over it, so a partly
// read map is not returned.
orlith_core::Result<Notes> read_notes(std::string_view text) {
    Notes notes;
    auto r = oj::read_text(text, [&](oj::Source& s) { notes = cellmap::deserialize<std::string>(s); });
    if (!r) return orlith_core::fail(r.error());
    return notes;
}

TEST(CellMap, WritesA1KeysInRowMajorOrder) {
    // References are row then column, zero-based, so {1, 0} is A2. Each value repeats its expected
    // key, which makes a swapped row and column visible in the output.
    const Notes notes{{{1, 0}, "A2"}, {{0, 1}, "B1"}, {{3, 2}, "C4"}};
    std::string out;
    oj::Writer w(out);
    cellmap::serialize(notes, w);
    EXPECT_EQ(out, "{\n  \"B1\": \"B1\",\n  \"A2\": \"A2\",\n  \"C4\": \"C4\"\n}");
    out.clear();
    oj::Writer empty(out);
    cellmap::serialize(Notes{}, empty);
    EXPECT_EQ(out, "{}");
}

TEST(CellMap, ReadsKeysInEitherCaseAndWithDollars) {
    const auto notes = read_notes("{\"b2\": \"x\", \"$C$3\": \"y\"}");
    ASSERT_TRUE(notes) << notes.error();
    EXPECT_EQ(*notes, (Notes{{{1, 1}, "x"}, {{2, 2}, "y"}}));
    // Keys naming one cell: the last in byte order wins ($A$1 < A1 < a1).
    const auto same = read_notes("{\"a1\": \"lower\", \"A1\": \"upper\", \"$A$1\": \"dollar\"}");
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, (Notes{{{0, 0}, "lower"}}));
    // Order in the text does not decide between spellings: "a1" comes first here and still wins,
    // because '$' sorts before 'A' and 'A' before 'a'.
    const auto reordered = read_notes("{\"a1\": \"lower\", \"$A$1\": \"dollar\", \"A1\": \"upper\", \"A1\": \"again\"}");
    ASSERT_TRUE(reordered);
    EXPECT_EQ(*reordered, (Notes{{{0, 0}, "lower"}}));
    // With the identical key given twice, the later value replaces the earlier one; "B2" then
    // beats "$B$2" by byte order, leaving "second".
    const auto repeated = read_notes("{\"B2\": \"first\", \"$B$2\": \"dollar\", \"B2\": \"second\"}");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(*repeated, (Notes{{{1, 1}, "second"}}));
}

TEST(CellMap, RefusesKeysThatAreNotOneCell) {
    // XFE and row 1048577 are one past the last column, XFD, and the last row, 1048576. Ranges,
    // sheet names and surrounding spaces are refused, not trimmed.
    for (const char* key : {"B0", "XFE1", "A1048577", "AAAA1", "B2:C3", "Sheet1!B2", " B2", "B2 ", ""}) {
        const std::string text = "{\"" + std::string(key) + "\": \"x\"}";
        const auto notes = read_notes(text);
        ASSERT_FALSE(notes) << key;
        EXPECT_EQ(notes.error(), "invalid cell reference `" + std::string(key) + "` at line 1 column " +
                                     std::to_string(text.size()));
    }
    // Reported after the whole object, naming the first bad key in byte order.
    EXPECT_EQ(read_notes("{\"Z0\": \"a\", \"B0\": \"b\", \"A1\": 5}").error(),
              "invalid type: integer `5`, expected a string at line 1 column 30");
    // Column 22 is the closing brace: keys are checked once the object has been read. That is why
    // the integer in the check above is reported before either bad key.
    EXPECT_EQ(read_notes("{\"Z0\": \"a\", \"B0\": \"b\"}").error(),
              "invalid cell reference `B0` at line 1 column 22");
}

}  // namespace
