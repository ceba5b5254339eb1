/*
 * Runs the commands that insert, delete, hide, unhide, colour and activate sheets on small
 * in-memory workbooks, then compares both the reply and the state left behind. A test sets up its
 * workbook first, because session_with takes it by move; from then on changes go through exec and
 * results are read back from the session. Replies are compared as exact text, so error wording and
 * JSON key order are part of what is checked. The table-driven tests build a new session for every
 * row, so no row sees the sheets, selection or undo entries of another.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/ui_request.h"
#include "sheet_tabs_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::formula_at;
using orlith_engine::testing::names_of;
using orlith_engine::testing::set_formula;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::sheet::Visibility;
using orlith_model::style::Color;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Compared with the whole reply of exec, so the "error: " prefix belongs to the constant.
constexpr const char* PROTECTED = "error: The workbook is protected and cannot be changed.";
constexpr const char* LAST_VISIBLE = "error: A workbook must contain at least one visible worksheet.";

// Zero-based position in the tab order, so it can change when a sheet before the active one is
// inserted or deleted, even though the same sheet stays active.
std::size_t active_of(const Session& session) { return session.active_doc()->wb->active_sheet; }

// The active index is set on the book before the session exists, so no command runs and the undo
// list starts empty. With Sheet1 to Sheet3 taken, an unnamed insert is called Sheet4.
Session three(std::size_t active = 0) {
    auto book = book_of({"Sheet1", "Sheet2", "Sheet3"});
    book.active_sheet = active;
    return session_with(std::move(book));
}

TEST(SheetInsert, NamesItAndRefusesBrokenNames) {
    // In UTF-8 "é" takes two bytes, so this name is 62 bytes long but 31 characters. Its row
    // succeeds and the one with a further "é" fails, which pins the limit to characters and not
    // bytes.
    const std::string long_outside_ascii = [] {
        std::string s;
        for (int i = 0; i < 31; ++i) s += "é";
        return s;
    }();
    // A missing name or one that isn't a string gets a generated name, while an empty string is an
    // error. Two blanks are accepted, and so is an apostrophe inside the name; only one at either
    // end is refused. The reserved name and the names in use are matched without regard to case,
    // so "HISTORY" and "SHEET1" both fail.
    const struct {
        json params;
        std::string expect;
    } cases[] = {
        {json::object(), R"({"index":1,"name":"Sheet3"})"},
        {{{"name", 5}}, R"({"index":1,"name":"Sheet3"})"},
        {{{"name", "  "}}, R"({"index":1,"name":"  "})"},
        {{{"name", "it's"}}, R"({"index":1,"name":"it's"})"},
        {{{"name", long_outside_ascii}}, R"({"index":1,"name":")" + long_outside_ascii + "\"}"},
        {{{"name", long_outside_ascii + "é"}}, "error: A sheet name can't be longer than 31 characters."},
        {{{"name", "HISTORY"}}, "error: \"History\" is a reserved name."},
        {{{"name", "a/b"}}, "error: A sheet name can't contain any of these characters: : \\ / ? * [ ]"},
        {{{"name", "'x"}}, "error: A sheet name can't begin or end with an apostrophe."},
        {{{"name", "SHEET1"}}, "error: That name is already taken. Try a different one."},
        {{{"name", ""}}, "error: A sheet name can't be blank."},
    };
    for (const auto& c : cases) {
        Session session = session_with(book_of({"Sheet1", "sheet2"}));
        EXPECT_EQ(exec(session, "home.insertSheet", c.params), c.expect) << c.params;
    }
}

TEST(SheetInsert, PlacesTheSheetAfterTheActiveOneOrBeforeTheGivenIndex) {
    // Only a non-negative integer counts as an index. -1, 1.5 and "2" act as if nothing was given,
    // so the sheet lands after active sheet 0, at 1. An index past the end is cut to the sheet
    // count: 99 becomes 3.
    const struct {
        json before;
        std::size_t at;
    } cases[] = {{nullptr, 1}, {99, 3}, {-1, 1}, {1.5, 1}, {"2", 1}, {0, 0}};
    for (const auto& c : cases) {
        Session session = three(0);
        // Moves the selection off A1, so that the A1 expected below can only come from the new
        // sheet having its own selection.
        session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("C3"));
        json params = json::object();
        // The null row leaves the key out altogether instead of sending a null.
        if (!c.before.is_null()) params["before"] = c.before;
        // The default json object sorts its keys, so dump writes "index" before "name" just as the
        // reply does.
        EXPECT_EQ(exec(session, "home.insertSheet", params),
                  json({{"index", c.at}, {"name", "Sheet4"}}).dump()) << c.before;
        EXPECT_EQ(names_of(session)[c.at], "Sheet4");
        EXPECT_EQ(active_of(session), c.at);
        EXPECT_EQ(session.active_doc()->sel.active, cell("A1"));
    }
}

TEST(SheetInsert, NameScopesStayWithTheirSheets) {
    auto book = book_of({"Sheet1", "Sheet2", "Sheet3"});
    // A scope is a sheet index, so it has to be renumbered when sheets shift. Inserting at 1 turns
    // scope 2 into 3, leaves 0 alone and doesn't touch a name without a scope.
    book.names = {DefinedName{.name = "a", .scope = 2, .formula = "1", .comment = {}, .hidden = false},
                  DefinedName{.name = "b", .scope = 0, .formula = "1", .comment = {}, .hidden = false},
                  DefinedName{.name = "c", .scope = std::nullopt, .formula = "1", .comment = {}, .hidden = false}};
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "home.insertSheet", {{"before", 1}}), R"({"index":1,"name":"Sheet4"})");
    const auto& names = session.active_doc()->wb->names;
    EXPECT_EQ(names[0].scope, 3u);
    EXPECT_EQ(names[1].scope, 0u);
    EXPECT_EQ(names[2].scope, std::nullopt);
}

// Selections must follow the sheet and not its index. Sheet1 is left at B2 and Sheet3 at D4; the
// insert at 0 moves them to indexes 1 and 3, and the undo moves them back to 0 and 2.
TEST(SheetInsert, UndoGivesEverySheetItsOwnSelection) {
    Session session = three(0);
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("B2"));
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 2}}), R"({"name":"Sheet3","sheet":2})");
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("D4"));
    EXPECT_EQ(exec(session, "home.insertSheet", {{"before", 0}}), R"({"index":0,"name":"Sheet4"})");
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 1}}), R"({"name":"Sheet1","sheet":1})");
    EXPECT_EQ(session.active_doc()->sel.active, cell("B2"));
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 3}}), R"({"name":"Sheet3","sheet":3})");
    EXPECT_EQ(session.active_doc()->sel.active, cell("D4"));

    // The two activations after the insert add no undo entries, so a single undo reaches the
    // insert.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Insert Sheet"})");
    EXPECT_EQ(names_of(session).size(), 3u);
    EXPECT_EQ(session.active_doc()->sel.active, cell("D4"));
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 0}}), R"({"name":"Sheet1","sheet":0})");
    EXPECT_EQ(session.active_doc()->sel.active, cell("B2"));
}

TEST(SheetDelete, ReferencesToTheSheetBreakOrShrinkTheirSpan) {
    // A direct reference to the deleted sheet becomes #REF!. A span that loses an end sheet is
    // pulled in to the next one inside it: without Sheet3, Sheet1:Sheet3 becomes Sheet1:Sheet2. A
    // span with one sheet left is written as that sheet alone. A span with an end that names no
    // sheet stays as it was.
    const struct {
        std::size_t deleted;
        const char* formula;
        const char* expect;
    } cases[] = {
        {1, "=Sheet2!A1", "#REF!"},
        {2, "=SUM(Sheet1:Sheet3!A1)", "SUM(Sheet1:Sheet2!A1)"},
        {0, "=SUM(Sheet1:Sheet3!A1)", "SUM(Sheet2:Sheet3!A1)"},
        {1, "=SUM(Sheet1:Sheet2!A1)", "SUM(Sheet1!A1)"},
        {1, "=SUM(Sheet2:Nowhere!A1)", "SUM(Sheet2:Nowhere!A1)"},
    };
    for (const auto& c : cases) {
        auto book = book_of({"Sheet1", "Sheet2", "Sheet3", "Host"});
        set_formula(book, 3, "A1", c.formula);
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, "home.deleteSheet", {{"sheet", c.deleted}}), "null") << c.formula;
        // Host starts at index 3, and every row deletes a sheet before it, so its formula is found
        // at index 2. The text is read back without the leading "=".
        EXPECT_EQ(formula_at(session, 2, "A1"), c.expect) << c.formula;
    }
}

TEST(SheetDelete, NamesChartsAndRulesFollow) {
    auto book = book_of({"Sheet1", "Sheet2", "Sheet3"});
    // Deleting Sheet2 removes "gone", which is scoped to it. "later" drops from scope 2 to 1 and
    // its formula breaks, while "kept" refers to another sheet and keeps even its lower-case
    // spelling.
    book.names = {DefinedName{.name = "gone", .scope = 1, .formula = "1", .comment = {}, .hidden = false},
                  DefinedName{.name = "later", .scope = 2, .formula = "Sheet2!$A$1", .comment = {}, .hidden = false},
                  DefinedName{.name = "kept", .scope = std::nullopt, .formula = "sheet1!a1+1", .comment = {}, .hidden = false}};
    auto& series = book.sheet_mut(0)->charts.emplace_back().series.emplace_back();
    series.values = "Sheet2!$B$2:$B$5";
    series.bubble_sizes = "Sheet2!$C$2:$C$5";
    book.sheet_mut(2)->sparklines.emplace_back().source = "Sheet2!A1:C1";
    Session session = session_with(std::move(book));
    // A sheet can be given by name as well as by index, and case is ignored.
    EXPECT_EQ(exec(session, "home.deleteSheet", {{"sheet", "SHEET2"}}), "null");
    const auto& names = session.active_doc()->wb->names;
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].scope, 1u);
    EXPECT_EQ(names[0].formula, "#REF!");
    EXPECT_EQ(names[1].formula, "sheet1!a1+1");
    EXPECT_EQ(sheet_at(session, 0).charts[0].series[0].values, "#REF!");
    EXPECT_EQ(sheet_at(session, 0).charts[0].series[0].bubble_sizes, "#REF!");
    // The sparkline was put on sheet 2, which is sheet 1 after the deletion.
    EXPECT_EQ(sheet_at(session, 1).sparklines[0].source, "#REF!");
}

TEST(SheetDelete, ChoosesTheActiveSheet) {
    // Deleting the active last sheet falls back to the one before it, 3 to 2. Deleting a sheet
    // before the active one lowers the index so that D stays active. Otherwise the index is kept
    // and now means the following sheet.
    const struct {
        std::size_t active;
        std::size_t deleted;
        std::size_t after;
    } cases[] = {{3, 3, 2}, {3, 1, 2}, {1, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        auto book = book_of({"A", "B", "C", "D"});
        // Kept as it is: the hidden sheet that follows a deleted active one becomes active.
        book.sheet_mut(1)->visibility = Visibility::Hidden;
        book.active_sheet = c.active;
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, "home.deleteSheet", {{"sheet", c.deleted}}), "null");
        EXPECT_EQ(active_of(session), c.after) << c.active << " " << c.deleted;
    }
}

// A is the only visible sheet. While that holds, deleting the hidden B is refused just like
// deleting or hiding A, and no refusal leaves an undo entry.
TEST(SheetDelete, KeepsOneVisibleSheet) {
    auto book = book_of({"A", "B"});
    book.sheet_mut(1)->visibility = Visibility::Hidden;
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "home.deleteSheet", {{"sheet", 0}}), LAST_VISIBLE);
    EXPECT_EQ(exec(session, "home.deleteSheet", {{"sheet", 1}}), LAST_VISIBLE);
    EXPECT_EQ(exec(session, "sheet.hide", {{"sheet", 0}}), LAST_VISIBLE);
    EXPECT_EQ(names_of(session).size(), 2u);
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

TEST(SheetStructure, AProtectedStructureRefusesEveryChangeButActivation) {
    const struct {
        const char* id;
        json params;
    } cases[] = {
        {"home.insertSheet", json::object()},       {"home.deleteSheet", {{"sheet", 1}}},
        {"sheet.hide", {{"sheet", 1}}},             {"sheet.unhide", {{"sheet", 2}}},
        {"sheet.tabColor", {{"color", "#FF0000"}}},
    };
    for (const auto& c : cases) {
        auto book = book_of({"A", "B", "C"});
        // Gives the unhide row a sheet that is really hidden, so its refusal comes from the
        // protection.
        book.sheet_mut(2)->visibility = Visibility::Hidden;
        book.protected_structure = true;
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, c.id, c.params), PROTECTED) << c.id;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.id;
        // Activation works under protection, even for a hidden sheet.
        EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", "c"}}), R"({"name":"C","sheet":2})");
    }
}

TEST(SheetHide, HidingTheActiveSheetActivatesTheFirstVisibleOne) {
    auto book = book_of({"A", "B", "C"});
    book.sheet_mut(0)->visibility = Visibility::Hidden;
    book.active_sheet = 2;
    Session session = session_with(std::move(book));
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("E5"));
    // Without a sheet parameter the active sheet, C, is hidden. A is hidden already, so the first
    // visible sheet is B at index 1.
    EXPECT_EQ(exec(session, "sheet.hide"), "null");
    EXPECT_EQ(active_of(session), 1u);
    EXPECT_EQ(sheet_at(session, 2).visibility, Visibility::Hidden);
    EXPECT_EQ(session.active_doc()->sel.active, cell("A1"));
    // The selection left is stored for the hidden sheet.
    EXPECT_EQ(exec(session, "sheet.unhide", {{"sheet", "c"}}), "null");
    // Unhiding also activates the sheet, which brings back its stored selection.
    EXPECT_EQ(active_of(session), 2u);
    EXPECT_EQ(session.active_doc()->sel.active, cell("E5"));
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Unhide Sheet"})");
    // A sheet already shown is only made active.
    EXPECT_EQ(exec(session, "sheet.unhide", {{"sheet", 1}}), "null");
    EXPECT_EQ(active_of(session), 1u);
    EXPECT_EQ(sheet_at(session, 1).visibility, Visibility::Visible);
}

// Hiding isn't skipped for a sheet that is already out of sight: VeryHidden is lowered to Hidden.
// The active sheet is another one, so it stays.
TEST(SheetHide, AVeryHiddenSheetBecomesHidden) {
    auto book = book_of({"A", "B", "C"});
    book.sheet_mut(2)->visibility = Visibility::VeryHidden;
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "sheet.hide", {{"sheet", 2}}), "null");
    EXPECT_EQ(sheet_at(session, 2).visibility, Visibility::Hidden);
    EXPECT_EQ(active_of(session), 0u);
}

TEST(SheetUnhide, WithoutASheetAsksForTheDialog) {
    auto book = book_of({"A", "B", "C"});
    book.sheet_mut(1)->visibility = Visibility::Hidden;
    book.sheet_mut(2)->visibility = Visibility::VeryHidden;
    Session session = session_with(std::move(book));
    // The command changes nothing in the workbook here. It queues a request for the interface in
    // session.requests, listing hidden and very hidden sheets alike in tab order.
    EXPECT_EQ(exec(session, "sheet.unhide"), "null");
    ASSERT_EQ(session.requests.size(), 1u);
    const auto* open = std::get_if<orlith_engine::UiRequest::OpenDialog>(&session.requests[0]);
    // get_if yields null when the request is of another kind, so the test must stop before open is
    // used.
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->kind, "unhideSheet");
    // The inner braces hold two plain strings and become a JSON array; the pair around them
    // becomes a key with its value.
    EXPECT_EQ(open->params, json({{"sheets", {"B", "C"}}}));
    EXPECT_TRUE(session.active_doc()->undo.empty());

    Session none = three();
    EXPECT_EQ(exec(none, "sheet.unhide"), "error: No sheets are hidden.");
}

TEST(SheetTabColor, StoresAColourOrRemovesIt) {
    // A tint is stored in thousandths, so -0.25 becomes -250. Anything not read as a colour,
    // including "red" and a missing parameter, removes the colour.
    const struct {
        json params;
        std::optional<Color> expect;
    } cases[] = {
        {{{"color", "#FF0000"}}, Color::Rgb(0xFF0000)},
        {{{"color", {{"theme", 4}, {"tint", -0.25}}}}, Color::Theme(4, -250)},
        {{{"color", "none"}}, std::nullopt},
        {{{"color", "AUTO"}}, std::nullopt},
        {{{"color", "red"}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        auto book = book_of({"A", "B"});
        // Starts with a colour, so that a removal can be told from a command that did nothing.
        book.sheet_mut(1)->tab_color = Color::Rgb(0x00FF00);
        Session session = session_with(std::move(book));
        json params = c.params;
        params["sheet"] = 1;
        EXPECT_EQ(exec(session, "sheet.tabColor", params), "null") << c.params;
        EXPECT_EQ(sheet_at(session, 1).tab_color, c.expect) << c.params;
    }
}

TEST(SheetActivate, ShowsHiddenSheetsWithoutAnUndoEntryOrEdit) {
    auto book = book_of({"A", "B"});
    book.sheet_mut(1)->visibility = Visibility::Hidden;
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", "b"}}), R"({"name":"B","sheet":1})");
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 1}}), R"({"name":"B","sheet":1})");
    EXPECT_EQ(active_of(session), 1u);
    EXPECT_TRUE(session.active_doc()->undo.empty());
    // The active index is stored in the workbook itself, so after an activation the saved state
    // must still be the very same object as the current one. Otherwise merely switching tabs would
    // look like an edit.
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(session.active_doc()->saved));
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 7}}), "error: invalid parameters for `sheet`: no such sheet");
}

}  // namespace
