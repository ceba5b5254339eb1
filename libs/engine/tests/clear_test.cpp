/*
 * Runs the edit.clear commands and checks both what they take away and what they leave. Cells,
 * notes, links, pictures and merged areas are set up on a bare Workbook, which session_with moves
 * into a session with one document; run then executes a command by its id and gives back its
 * answer or error as text. stored() shows a cell as the sheet holds it, so a cell that was dropped
 * can be told from an empty one that keeps its style. The last test asks is_checkbox_cell directly
 * and needs no session.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "edit_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// The book must be complete before it is moved in here. Formulas put in without a value have their
// results once the session exists, which the first test relies on.
Session session_with(Workbook book) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// Ask again after a command: it may put another workbook into the document, and a reference taken
// earlier would not show the result.
const Sheet& sheet_of(const Session& session) { return *session.active_doc()->wb->sheet(0); }

// The stored cell as "value/style", "=formula value/style", or "none".
std::string stored(const Session& session, std::string_view a1) {
    // The id is the cell's own, so styles of rows and columns do not show. An empty value prints
    // as nothing: a blank cell with style 1 reads "/1".
    const auto at = cell(a1);
    const Cell* c = sheet_of(session).cells.get(at.row, at.col);
    if (c == nullptr) return "none";
    return (c->formula ? "=" + c->formula.text() + " " : std::string()) + c->value.display() + "/" +
           std::to_string(c->style);
}

// Bold keeps the style different from style 0 whatever the code is, so a cell that loses its
// number format still has something left to check.
StyleId bold_style(Workbook& book, std::string_view code = "General") {
    orlith_model::style::Style style;
    style.font.bold = true;
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(code));
    return book.styles.intern(std::move(style));
}

void put(Sheet& sheet, std::string_view a1, Cell c) {
    const auto at = cell(a1);
    sheet.set_cell(at.row, at.col, std::move(c));
}

// A1 has a style to keep, so it stays as an empty cell; B1 has the default style and nothing else,
// so it is dropped. C1 lies outside the range but is calculated again: 6 + 1 gives 7 before, and
// an empty A1 gives 1 after.
TEST(Clear, ContentsKeepTheStyleAndDependantsFollow) {
    Workbook book = Workbook::make();
    const StyleId bold = bold_style(book);
    put(*book.sheet_mut(0), "A1", Cell{{}, FormulaRef(Formula::make("=2*3")), bold});
    put(*book.sheet_mut(0), "B1", Cell{Value::from("x"), {}, 0});
    put(*book.sheet_mut(0), "C1", Cell{{}, FormulaRef(Formula::make("=A1+1")), 0});
    Session session = session_with(std::move(book));
    ASSERT_EQ(stored(session, "C1"), "=A1+1 7/0");

    EXPECT_EQ(run(session, "edit.clearContents", {{"range", "A1:B2"}}), "null");
    EXPECT_EQ(stored(session, "A1"), "/" + std::to_string(bold));
    EXPECT_EQ(stored(session, "B1"), "none");
    EXPECT_EQ(stored(session, "C1"), "=A1+1 1/0");
}

// A1 holds nothing but its style, so the cell goes with it, while A2 keeps its 4. The merged area
// A1:B1 lies wholly in A1:B3 and is removed; B2:C2 reaches into column C and stays.
TEST(Clear, FormatsDropStylesAndMergedAreasLyingInside) {
    Workbook book = Workbook::make();
    const StyleId bold = bold_style(book);
    Sheet& sheet = *book.sheet_mut(0);
    put(sheet, "A1", Cell{{}, {}, bold});
    put(sheet, "A2", Cell{Value::number(4), {}, bold});
    put(sheet, "B3", Cell{Value::number(5), {}, bold});
    sheet.set_picture(1, 1, orlith_core::Shared<orlith_model::cell::CellPicture>({{1, 2}, "image/png", ""}));
    sheet.merges = {range("A1:B1"), range("B2:C2")};
    Session session = session_with(std::move(book));

    EXPECT_EQ(run(session, "edit.clearFormats", {{"range", "A1:B3"}}), "null");
    EXPECT_EQ(stored(session, "A1"), "none");
    EXPECT_EQ(stored(session, "A2"), "4/0");
    // A picture counts as content and not as format: it outlives clearing formats and goes when
    // the contents of B2 are cleared below.
    EXPECT_TRUE(sheet_of(session).cell_pictures->contains(cell("B2")));
    ASSERT_EQ(sheet_of(session).merges.size(), 1u);
    EXPECT_EQ(sheet_of(session).merges[0], range("B2:C2"));

    EXPECT_EQ(run(session, "edit.clearContents", {{"range", "B2"}}), "null");
    EXPECT_FALSE(sheet_of(session).cell_pictures->contains(cell("B2")));
}

// Whole columns A to C are cleared, so D5 must stay. Validations and conditional formats remain
// even though their ranges lie inside, and so do the width of column A and the style of column B.
TEST(Clear, AllRemovesCellsNotesAndLinksButKeepsRulesAndLineRecords) {
    Workbook book = Workbook::make();
    const StyleId bold = bold_style(book);
    Sheet& sheet = *book.sheet_mut(0);
    put(sheet, "A1", Cell{Value::number(1), {}, bold});
    put(sheet, "E10", Cell{Value::number(2), {}, 0});
    put(sheet, "D5", Cell{Value::number(3), {}, 0});
    sheet.comments.make_mut()[cell("B2")].text = "note";
    sheet.hyperlinks.make_mut()[cell("C3")].target = "https://example.com";
    sheet.validations.emplace_back().ranges = {range("A1:C3")};
    sheet.cond_formats.emplace_back().ranges = {range("A1:C3")};
    sheet.cols.make_mut()[0].size = 90.0f;
    sheet.cols.make_mut()[1].style = bold;
    // Copied by value before the book is moved away, so it can be compared with the columns
    // afterwards.
    const auto cols_before = *sheet.cols;
    Session session = session_with(std::move(book));

    EXPECT_EQ(run(session, "edit.clearAll", {{"range", "A:C"}}), "null");
    const Sheet& out = sheet_of(session);
    EXPECT_EQ(stored(session, "A1"), "none");
    EXPECT_EQ(stored(session, "D5"), "3/0");
    EXPECT_TRUE(out.comments->empty());
    EXPECT_TRUE(out.hyperlinks->empty());
    EXPECT_EQ(out.validations.size(), 1u);
    EXPECT_EQ(out.cond_formats.size(), 1u);
    EXPECT_EQ(*out.cols, cols_before);
}

// The first clear finds a ticked box in A2 and just unticks. A1 and A3 are unticked already and
// still keep their format in that pass, so the choice is made for the range as a whole and not
// cell by cell. The second clear finds no tick and removes values and checkbox format.
TEST(Clear, CheckboxesUntickFirstAndThenGo) {
    Workbook book = Workbook::make();
    const StyleId box = bold_style(book, "checkbox");
    for (std::string_view a1 : {"A1", "A2", "A3"})
        put(*book.sheet_mut(0), a1, Cell{Value::boolean(a1 == "A2"), {}, box});
    Session session = session_with(std::move(book));

    ASSERT_EQ(run(session, "edit.clearContents", {{"range", "A1:A3"}}), "null");
    for (std::string_view a1 : {"A1", "A2", "A3"}) EXPECT_EQ(stored(session, a1), "FALSE/" + std::to_string(box));

    ASSERT_EQ(run(session, "edit.clearContents", {{"range", "A1:A3"}}), "null");
    const Workbook& now = *session.active_doc()->wb;
    for (std::string_view a1 : {"A1", "A2", "A3"}) {
        const Cell* c = now.sheet(0)->cells.get(cell(a1).row, 0);
        // The cell is still stored because its bold style remains; only the number format went
        // back to General.
        ASSERT_NE(c, nullptr) << a1;
        EXPECT_TRUE(c->value.is_empty()) << a1;
        EXPECT_EQ(now.styles.get(c->style).num_fmt.code(), "General") << a1;
        EXPECT_TRUE(now.styles.get(c->style).font.bold) << a1;
    }
}

// No cell is stored in these books, so a command that walked just the stored cells would miss the
// note, the link and the merged area. The ranges include a whole column and a whole row.
TEST(Clear, NotesLinksAndMergesGoEvenOnCellsThatHoldNothing) {
    struct Case {
        std::string_view id;
        std::string_view range;
    };
    const Case cases[] = {{"edit.clearComments", "A1"}, {"edit.clearHyperlinks", "A:A"}, {"edit.clearAll", "1:1"},
                          {"edit.clearFormats", "A1:B2"}};
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        Sheet& sheet = *book.sheet_mut(0);
        sheet.comments.make_mut()[cell("A1")].text = "note";
        sheet.hyperlinks.make_mut()[cell("A1")].target = "#B2";
        sheet.merges = {range("A1:B1")};
        Session session = session_with(std::move(book));
        EXPECT_EQ(run(session, c.id, {{"range", c.range}}), "null") << c.id;
        const Sheet& out = sheet_of(session);
        // What must be gone follows from the id: clearing everything empties the three lists, the
        // other commands empty just their own.
        const bool all = c.id == "edit.clearAll";
        EXPECT_EQ(out.comments->empty(), all || c.id == "edit.clearComments") << c.id;
        EXPECT_EQ(out.hyperlinks->empty(), all || c.id == "edit.clearHyperlinks") << c.id;
        EXPECT_EQ(out.merges.empty(), all || c.id == "edit.clearFormats") << c.id;
    }
}

// The range names A2 twice, and still one step is recorded. Clearing notes or links is a step too,
// although these cells have none.
TEST(Clear, EveryKindIsOneUndoStep) {
    struct Case {
        std::string_view id;
        std::string_view label;
    };
    const Case cases[] = {{"edit.clearAll", "Clear All"},
                          {"edit.clearFormats", "Clear Formats"},
                          {"edit.clearContents", "Clear Contents"},
                          {"edit.clearComments", "Clear Comments and Notes"},
                          {"edit.clearHyperlinks", "Clear Hyperlinks"}};
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        book.sheet_mut(0)->set_value(0, 0, Value::number(1));
        book.sheet_mut(0)->set_value(1, 0, Value::number(2));
        Session session = session_with(std::move(book));
        const auto before = session.active_doc()->wb;
        ASSERT_EQ(run(session, c.id, {{"range", "A1:A2,A2"}}), "null") << c.id;
        EXPECT_EQ(session.active_doc()->undo.size(), 1u) << c.id;
        EXPECT_EQ(run(session, "edit.undo", json::object()), R"({"undone":")" + std::string(c.label) + "\"}");
        // Undo brings back the very workbook from before the command, not an equal copy of it.
        EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before)) << c.id;
    }
}

// The cell has the default style, which is locked, so protecting the sheet is enough for the
// refusal. The same workbook must still be in place, with no undo step.
TEST(Clear, ALockedCellOnAProtectedSheetChangesNothing) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::number(1));
    book.sheet_mut(0)->protection = orlith_model::features::SheetProtection{};
    Session session = session_with(std::move(book));
    const auto before = session.active_doc()->wb;
    EXPECT_EQ(run(session, "edit.clearContents", {{"range", "A1"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

// A cell's own style comes before its column's: B1 has style 0 in a checkbox column and is none,
// while C7 has no cell and takes the column's format. Sheet index 1 is past the end and gives
// false, not an error.
TEST(IsCheckboxCell, ReadsTheEffectiveStyle) {
    Workbook book = Workbook::make();
    const StyleId box = bold_style(book, "checkbox");
    Sheet& sheet = *book.sheet_mut(0);
    put(sheet, "A1", Cell{Value::boolean(true), {}, box});
    put(sheet, "B1", Cell{Value::boolean(true), {}, 0});
    sheet.cols.make_mut()[1].style = box;
    sheet.cols.make_mut()[2].style = box;
    struct Case {
        std::size_t sheet;
        std::string_view at;
        bool checkbox;
    };
    const Case cases[] = {{0, "A1", true}, {0, "B1", false}, {0, "C7", true}, {0, "D1", false}, {1, "A1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(cmd::format::is_checkbox_cell(book, c.sheet, cell(c.at).row, cell(c.at).col), c.checkbox) << c.at;
}

}  // namespace
