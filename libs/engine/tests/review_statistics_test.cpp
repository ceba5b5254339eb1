/*
 * Runs review.workbookStatistics and review.checkAccessibility on small workbooks and compares
 * their JSON replies. A workbook is filled either directly in the model before session_with takes
 * it, or by commands on the open session. Some tests read single fields through stats(), others
 * compare the whole reply as text, where the order of keys and entries matters too. Keys appear in
 * alphabetical order because nlohmann::json keeps its objects sorted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_model::features::Image;
using orlith_model::workbook::Workbook;

// Sends a parameter the command has no use for, so the tests that call this also show that such a
// parameter doesn't make it fail. json::parse throws if the reply isn't JSON, which fails the
// test.
json stats(Session& session) { return json::parse(exec(session, "review.workbookStatistics", {{"ignored", 1}})); }

// A new workbook still has one sheet, so sheets is 1 while the other counts are 0. With no cell
// stored, endOfSheet is null and not "A1".
TEST(WorkbookStatistics, ANewWorkbookCountsNothing) {
    Session session;
    session.new_workbook();
    EXPECT_EQ(exec(session, "review.workbookStatistics"),
              R"({"sheet":{"cellsWithData":0,"charts":0,"comments":0,"endOfSheet":null,"formulas":0,"name":"Sheet1",)"
              R"("tables":0},"workbook":{"cellsWithData":0,"charts":0,"names":0,"sheets":1,"tables":0}})");
}

TEST(WorkbookStatistics, TheSheetCountsValuesTheWorkbookStoredCells) {
    Session session = session_with(book_of({"Data", "Empty"}));
    ASSERT_TRUE(session.execute("cell.set", {{"cell", "A1"}, {"input", "5"}}));
    // A formula cell counts twice: as data, which makes 2 together with A1, and as the single
    // formula.
    ASSERT_TRUE(session.execute("cell.set", {{"cell", "C3"}, {"input", "=A1*2"}}));
    json got = stats(session);
    EXPECT_EQ(got["sheet"]["cellsWithData"], 2);
    EXPECT_EQ(got["sheet"]["formulas"], 1);
    EXPECT_EQ(got["sheet"]["endOfSheet"], "C3");
    EXPECT_EQ(got["workbook"]["cellsWithData"], 2);

    // Bold on the empty D4 stores a cell that has a style but no value. The sheet's count stays at
    // 2 for A1 and C3, the workbook's rises to 3, and endOfSheet moves from C3 to D4.
    ASSERT_TRUE(session.execute("home.bold", {{"range", "D4"}, {"on", true}}));
    got = stats(session);
    EXPECT_EQ(got["sheet"]["cellsWithData"], 2) << "a style alone is no data";
    EXPECT_EQ(got["sheet"]["endOfSheet"], "D4");
    EXPECT_EQ(got["workbook"]["cellsWithData"], 3);
}

TEST(WorkbookStatistics, CountsObjectsOfTheActiveSheetAndOfEverySheet) {
    Workbook book = book_of({"Sheet1", "Hidden"});
    // Sheet i gets i + 1 charts and 2i + 1 tables: 1 and 1 on the first, 2 and 3 on the second.
    // The workbook totals are then 3 and 4, which differ, so mixing up the two kinds would show.
    for (std::size_t i : {0, 1}) {
        auto* sheet = book.sheet_mut(i);
        sheet->charts.resize(i + 1);
        sheet->tables.resize(2 * i + 1);
    }
    auto& comments = book.sheet_mut(0)->comments.make_mut();
    // A note with text and a threaded comment without any both count, giving 2.
    comments[CellRef{0, 0}].text = "note";
    comments[CellRef{2, 1}].threaded = true;
    // Hiding the second sheet takes neither the sheet nor its charts and tables out of the
    // workbook's totals.
    book.sheet_mut(1)->visibility = orlith_model::sheet::Visibility::Hidden;
    // One visible and one hidden name; the expected 2 includes the hidden one.
    for (const bool hidden : {false, true}) {
        orlith_model::workbook::DefinedName name;
        name.name = hidden ? "_Kept" : "Shown";
        name.formula = "1";
        name.hidden = hidden;
        book.names.push_back(std::move(name));
    }
    Session session = session_with(std::move(book));
    const json got = stats(session);
    EXPECT_EQ(got["sheet"]["charts"], 1);
    EXPECT_EQ(got["sheet"]["tables"], 1);
    EXPECT_EQ(got["sheet"]["comments"], 2);
    EXPECT_EQ(got["workbook"]["charts"], 3);
    EXPECT_EQ(got["workbook"]["tables"], 4);
    EXPECT_EQ(got["workbook"]["names"], 2);
    EXPECT_EQ(got["workbook"]["sheets"], 2);
}

// The rule is a case-sensitive prefix, not "Sheet" followed by a number: "Sheets of 2024" is
// reported, while "sheet1" and the too short "Shee" are not.
TEST(CheckAccessibility, DefaultSheetNamesStartWithSheetExactly) {
    const struct {
        const char* name;
        bool reported;
    } cases[] = {{"Sheet1", true}, {"Sheet", true},  {"Sheets of 2024", true}, {"sheet1", false},
                 {"Shee", false},  {"SHEET1", false}, {"Budget", false}};
    for (const auto& c : cases) {
        // A workbook with this one sheet and nothing else on it, so the reply holds the name issue
        // or is an empty list.
        Session session = session_with(book_of({c.name}));
        const std::string want =
            c.reported ? R"([{"issue":"Default sheet name","sheet":")" + std::string(c.name) + "\"}]" : "[]";
        EXPECT_EQ(exec(session, "review.checkAccessibility"), want) << c.name;
    }
}

// The id matters because the report names a picture by it, as in "Picture 7".
Image picture(std::uint32_t id, const char* alt) {
    Image image;
    image.id = id;
    image.alt = alt;
    return image;
}

TEST(CheckAccessibility, PicturesThenMergedCellsThenTheNameSheetBySheet) {
    Workbook book = book_of({"Sheet1", "Report", "Sheet3"});
    auto* first = book.sheet_mut(0);
    // Three merges become one entry with a count of 3, not three entries.
    first->merges = {RangeRef{{0, 0}, {0, 1}}, RangeRef{{2, 0}, {3, 0}}, RangeRef{{5, 5}, {6, 6}}};
    // An alt text of a single space counts as present, so 7 and 9 are reported and 8 is not.
    for (auto [id, alt] : {std::pair{7u, ""}, std::pair{8u, " "}, std::pair{9u, ""}}) first->images.push_back(picture(id, alt));
    auto* hidden = book.sheet_mut(1);
    // Even a very hidden sheet is examined: Picture 12 is reported under "Report", a name that
    // raises no issue itself.
    hidden->visibility = orlith_model::sheet::Visibility::VeryHidden;
    hidden->images.push_back(picture(12, ""));
    Session session = session_with(std::move(book));
    const auto journal = session.journal.size();

    EXPECT_EQ(exec(session, "review.checkAccessibility", {{"ignored", true}}),
              R"([{"issue":"Missing alternative text","object":"Picture 7","sheet":"Sheet1"},)"
              R"({"issue":"Missing alternative text","object":"Picture 9","sheet":"Sheet1"},)"
              R"({"count":3,"issue":"Merged cells","sheet":"Sheet1"},)"
              R"({"issue":"Default sheet name","sheet":"Sheet1"},)"
              R"({"issue":"Missing alternative text","object":"Picture 12","sheet":"Report"},)"
              R"({"issue":"Default sheet name","sheet":"Sheet3"}])");
    // The check only reads, so it leaves neither a journal entry nor an undo entry.
    EXPECT_EQ(session.journal.size(), journal);
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

}  // namespace
