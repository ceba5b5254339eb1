/*
 * Tests Text to Columns at two levels: the functions that cut one string into pieces, and the
 * `data.textToColumns` command that writes those pieces into cells. The splitter tests compare
 * strings built by joined(), and the command tests compare rows read back by row_text(). The
 * command cases run on their own workbooks, since the split overwrites its source cell unless a
 * destination is given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"

namespace {

using namespace orlith_engine::testing;
namespace data = orlith_engine::cmd::data;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The brackets make empty pieces visible: "a," gives "[a][]", which a plain join could not tell
// from a single piece "a".
std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const auto& piece : pieces) out += "[" + piece + "]";
    return out;
}

// Merging consecutive delimiters removes empty pieces in the middle, even a quoted one as in
// "a,'',b", but a leading delimiter still yields an empty first piece. A doubled qualifier inside
// quotes stands for one, an unclosed quote runs to the end, and a qualifier in mid-piece also
// opens a quoted stretch, so "ab'c,d" stays whole as "abc,d".
TEST(SplitDelimited, Pieces) {
    const std::vector<char32_t> comma{U','};
    const std::vector<char32_t> tab{U'\t'};
    // The middle dot takes more than one byte in UTF-8, so this case fails if the text is compared
    // byte by byte.
    const std::vector<char32_t> wide{U'\u00B7', U';'};
    const struct {
        const char* text;
        // A reference, so the delimiter vectors above must outlive the table of cases.
        const std::vector<char32_t>& delimiters;
        bool consecutive;
        char32_t qualifier;
        const char* want;
    } cases[] = {
        {"a,b,,c", comma, false, U'"', "[a][b][][c]"},
        {"a,b,,c", comma, true, U'"', "[a][b][c]"},
        {",a", comma, true, U'"', "[][a]"},
        {"a,", comma, false, U'"', "[a][]"},
        {"", comma, false, U'"', "[]"},
        {"x,'1,5',y", comma, false, U'\'', "[x][1,5][y]"},
        {"'it''s'", comma, false, U'\'', "[it's]"},
        {"\"it\"\"s\"", comma, false, U'"', "[it\"s]"},
        {"a,'',b", comma, true, U'\'', "[a][b]"},
        {"ab'c,d", comma, false, U'\'', "[abc,d]"},
        {"'open", comma, false, U'\'', "[open]"},
        {"a,b\tc", tab, false, U'"', "[a,b][c]"},
        {"a\u00B7b;c d", wide, false, U'"', "[a][b][c d]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(data::split_delimited(c.text, c.delimiters, c.consecutive, c.qualifier)), c.want) << c.text;
}

// Positions are offsets in characters, not bytes, and are used in the order given. For "abcdef"
// with {4, 2} the first piece is 0 to 4, "abcd"; the second would run from 4 back to 2 and is
// empty; the rest starts at 2, "cdef". A position past the end adds no empty piece, and blanks
// around a piece are dropped.
TEST(SplitFixed, Pieces) {
    const struct {
        const char* text;
        std::vector<std::uint64_t> positions;
        const char* want;
    } cases[] = {
        {"abcdef", {3}, "[abc][def]"},
        {"ab", {3}, "[ab]"},
        {"abcdef", {4, 2}, "[abcd][][cdef]"},
        {"ab  cd", {2}, "[ab][cd]"},
        {"", {2}, "[]"},
        {"abc", {}, "[abc]"},
        {"\u00E9t\u00E9s", {2}, "[\u00E9t][\u00E9s]"},
        {"abcd", {2, 2}, "[ab][][cd]"},
    };
    for (const auto& c : cases) EXPECT_EQ(joined(data::split_fixed(c.text, c.positions)), c.want) << c.text;
}

// The shown values of a row from `left` for `count` cells, "_" where no cell is stored.
std::string row_text(const Sheet& sheet, std::string_view left, std::uint32_t count) {
    const CellRef at = cell(left);
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* found = sheet.cells.get(at.row, at.col + i);
        out += (i ? " " : "") + (found ? found->value.display() : std::string("_"));
    }
    return out;
}

// Pieces are entered as if typed, so "12" becomes a number and 1/2/2024, read month first, becomes
// 45293, the serial day of 2 January 2024. `other` is added to the default tab, and `fixedWidths`
// wins over `delimiters`: with "c" also given, "abcdef" is still cut only after the third
// character.
TEST(TextToColumns, EntersEachPieceAsTyped) {
    const struct {
        const char* name;
        const char* a1;
        json params;
        const char* row1;
    } cases[] = {
        {"empty piece removes its cell", "a,b,,c", {{"delimiters", {","}}}, "a b _ c"},
        {"consecutive delimiters", "a,b,,c", {{"delimiters", {","}}, {"treatConsecutive", true}}, "a b c old"},
        {"tab by default", "a,b", json::object(), "a,b _ _ old"},
        {"other adds to the tab", "a;b", {{"other", ";"}}, "a b _ old"},
        {"numbers and dates", "12 1/2/2024", {{"delimiters", {" "}}}, "12 45293 _ old"},
        {"fixed positions", "abcdef", {{"fixedWidths", {3}}, {"delimiters", {"c"}}}, "abc def _ old"},
        {"destination", "a,b", {{"delimiters", {","}}, {"destination", "C1"}}, "a,b _ a b"},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        Sheet& sheet = *book.sheet_mut(0);
        sheet.set_value(0, 0, Value::from(c.a1));
        // C1 is filled only for the first case, where the empty third piece has to delete it.
        // "old" in D1 shows whether the split reached the fourth column.
        sheet.set_value(0, 2, Value::from("gone"));
        sheet.set_value(0, 3, Value::from("old"));
        if (std::string_view(c.name) != "empty piece removes its cell") sheet.remove_cell(0, 2);
        Session session = session_at(std::move(book), "A1");
        json params = c.params;
        params["range"] = "A1";
        EXPECT_EQ(exec(session, "data.textToColumns", params), "null") << c.name;
        EXPECT_EQ(row_text(sheet_at(session), "A1", 4), c.row1) << c.name;
    }
}

// Only column A of the range is split. The pieces of A1 replace B1, and since C1 stays empty, the
// "q" from "b1,q" was never entered as a piece.
TEST(TextToColumns, SplitsEveryRowFromTheFirstColumnBeforeWriting) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    column(sheet, "A1", {"1,2", "x,y,z"});
    column(sheet, "B1", {"b1,q", "b2"});
    Session session = session_at(std::move(book), "A1");
    EXPECT_EQ(exec(session, "data.textToColumns", {{"range", "A1:B2"}, {"delimiters", {","}}}), "null");
    EXPECT_EQ(row_text(sheet_at(session), "A1", 3), "1 2 _");
    EXPECT_EQ(row_text(sheet_at(session), "A2", 3), "x y z");
    EXPECT_EQ(session.active_doc()->undo.back().label, "Text to Columns");
}

// A worksheet ends at column XFD and row 1048576. Three pieces from XFC1 would need a column after
// XFD, and two rows from B1048576 would need one more row.
TEST(TextToColumns, RefusesPiecesPastTheSheet) {
    const struct {
        const char* range;
        const char* destination;
    } cases[] = {{"A1", "XFC1"}, {"A1:A2", "B1048576"}};
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        column(*book.sheet_mut(0), "A1", {"a,b,c", "d"});
        Session session = session_at(std::move(book), "A1");
        EXPECT_EQ(exec(session, "data.textToColumns",
                       {{"range", c.range}, {"delimiters", {","}}, {"destination", c.destination}}),
                  "error: Text to Columns would put cells past the end of the worksheet.")
            << c.destination;
        // The refusal must not leave an undo entry for a split that did not happen.
        EXPECT_TRUE(session.active_doc()->undo.empty());
    }
}

}  // namespace
