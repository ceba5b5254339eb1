/*
 * Runs the find and replace commands on small workbooks and checks which cells match, in what
 * order, and what is left in a cell afterwards. Cells are typed in through cell.set, so numbers,
 * formulas and text get their kinds the way user input does. Find is tested for its list of all
 * matches and for its step to the next match, which moves the selection that the following step
 * starts from. Replace is tested through a short text that sums up a cell's content, kind and
 * style, along with undo, pictures and sheet protection.
 */
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "edit_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// Sheet1 and Sheet2, each cell typed as a user would, in (sheet, cell, input) order.
// Cells listed in `bold` get a bold style before anything is typed.
Session typed(const std::vector<std::tuple<std::size_t, const char*, const char*>>& inputs,
              const std::vector<const char*>& bold = {}) {
    Workbook book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(Sheet::make("Sheet2")));
    orlith_model::style::Style style = book.styles.get(0);
    style.font.bold = true;
    const auto id = book.styles.intern(std::move(style));
    // Styling comes first, so a bold cell that gets no input remains as a cell without a value.
    // The search tests use B2 in that way.
    for (const char* a1 : bold) book.sheet_mut(0)->set_style(cell(a1).row, cell(a1).col, id);
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    for (const auto& [sheet, a1, input] : inputs) {
        // A failed entry is reported here with its cell, since a later mismatch would not show
        // that the input was the cause.
        const std::string done = run(session, "cell.set", {{"sheet", sheet}, {"cell", a1}, {"input", input}});
        EXPECT_TRUE(done.find("error") == std::string::npos) << a1 << ": " << done;
    }
    // The typing above left undo steps; dropping them lets a test check that the list is empty or
    // undo just its own command.
    session.active_doc()->undo.clear();
    return session;
}

void select(Session& session, std::string_view a1) { session.active_doc()->sel = Selection::at(cell(a1)); }

// What a cell holds: its input text, a value kind and its style id, or "none".
std::string held(const Session& session, std::string_view a1, std::size_t sheet = 0) {
    const auto at = cell(a1);
    const Cell* c = session.active_doc()->wb->sheet(sheet)->cells.get(at.row, at.col);
    if (c == nullptr) return "none";
    // The formula test comes first, because a formula cell also holds a value and would otherwise
    // be named after its result.
    const char* kind = c->formula ? "formula" : c->value.is_number() ? "number" : c->value.is_text() ? "text" : "other";
    return c->input_text() + " " + kind + " s" + std::to_string(c->style);
}

// The cells "all" reports, joined by blanks.
std::string found(Session& session, json params) {
    // Asking for all matches gives a list without moving the selection, so one session can serve
    // many searches.
    params["all"] = true;
    auto result = cmd::execute_with(cmd::edit::specs(), session, "edit.find", std::move(params));
    if (!result) return "error: " + result.error().message();
    std::string cells;
    for (const json& r : (*result)["results"]) cells += (cells.empty() ? "" : " ") + r["cell"].get<std::string>();
    return cells;
}

// The sheet mixes cells that differ by one feature each: case, length, a real asterisk or tilde, a
// formula, a number with a separator, and the styled but blank B2.
TEST(Find, TestsTheShownTextOrTheFormulaWithWildcardsAndCase) {
    Session session = typed({{0, "A1", "A"},
                             {0, "A2", "ab"},
                             {0, "A3", "abc"},
                             {0, "A4", "ac"},
                             {0, "A5", "xabcx"},
                             {0, "A6", "a*c"},
                             {0, "A7", "100~%"},
                             {0, "B1", "=SUM(A1:A3)"},
                             {0, "B3", "1,000"}},
                            {"B2"});
    const struct {
        json params;
        const char* expected;
    } cases[] = {
        {{{"what", "a"}, {"wholeCell", true}}, "A1"},
        {{{"what", "a*c"}}, "A3 A4 A5 A6"},
        {{{"what", "a*c"}, {"wholeCell", true}}, "A3 A4 A6"},
        {{{"what", "a~*c"}}, "A6"},
        {{{"what", "100~%"}}, "A7"},
        {{{"what", "?"}}, "A1 B1 A2 A3 B3 A4 A5 A6 A7"},
        {{{"what", "*"}}, "A1 B1 A2 B2 A3 B3 A4 A5 A6 A7"},
        {{{"what", "*"}, {"byColumns", true}}, "A1 A2 A3 A4 A5 A6 A7 B1 B2 B3"},
        {{{"what", "SUM"}}, "B1"},
        {{{"what", "sum"}, {"matchCase", true}}, "error: We couldn't find what you were looking for: sum"},
        {{{"what", "SUM"}, {"lookIn", "values"}}, "error: We couldn't find what you were looking for: SUM"},
        {{{"what", "1000"}}, "error: We couldn't find what you were looking for: 1000"},
        {{{"what", "1,000"}}, "B3"},
        {{{"what", "1,000"}, {"lookIn", "values"}}, "B3"},
    };
    // "?" needs one character and so skips the blank B2, while "*" also matches nothing and finds
    // it. "a~*c" looks for a real asterisk and finds A6 alone. "SUM" is found in the formula's
    // text but not when looking in values, and "1000" misses B3 because the text searched is
    // "1,000".
    for (const auto& c : cases) EXPECT_EQ(found(session, c.params), c.expected) << c.params.dump();

    EXPECT_EQ(run(session, "edit.find", {{"what", "1,000"}, {"all", true}}),
              R"({"count":1,"results":[{"cell":"B3","sheet":"Sheet1","value":"1,000"}]})");
    // The list above names its sheet, while a single match gives the sheet's index. The raw string
    // has its own delimiter because the formula's closing bracket and the quote after it would end
    // a plain one.
    EXPECT_EQ(run(session, "edit.find", {{"what", "sum"}}), R"~({"cell":"B1","count":1,"sheet":0,"value":"=SUM(A1:A3)"})~");
}

// The matches are A2 and C1 on Sheet1 and B2 on Sheet2, so both search orders and the move to
// another sheet can be told apart.
TEST(Find, NextMatchComesAfterTheActiveCellAndWraps) {
    Session session = typed({{0, "A2", "x"}, {0, "C1", "x"}, {1, "B2", "x"}});
    const struct {
        json params;
        std::vector<const char*> from_b1;
    } cases[] = {
        {{{"what", "x"}}, {"C1", "A2", "C1"}},
        {{{"what", "x"}, {"byColumns", true}}, {"C1", "A2", "C1"}},
    };
    for (const auto& c : cases) {
        select(session, "B1");
        for (const char* expected : c.from_b1) {
            // Each call selects its match, so the next one continues from there: from B1 to C1,
            // then around the end to A2, then to C1 again.
            const std::string result = run(session, "edit.find", c.params);
            EXPECT_EQ(json::parse(result)["cell"], expected) << c.params.dump();
            EXPECT_EQ(session.active_doc()->sel, Selection::at(cell(expected)));
        }
    }
    select(session, "B1");
    EXPECT_EQ(run(session, "edit.find", {{"what", "x"}, {"byColumns", true}}),
              R"({"cell":"C1","count":2,"sheet":0,"value":"x"})");
    EXPECT_EQ(json::parse(run(session, "edit.find", {{"what", "x"}, {"byColumns", true}}))["cell"], "A2");

    select(session, "A2");
    // Nothing follows A2 on Sheet1, so the search goes on to Sheet2 and makes it the active sheet.
    // The count of 3 covers the workbook; the searches above counted 2 on one sheet.
    EXPECT_EQ(run(session, "edit.find", {{"what", "x"}, {"within", "workbook"}}),
              R"({"cell":"B2","count":3,"sheet":1,"value":"x"})");
    EXPECT_EQ(session.active_doc()->wb->active_sheet, 1u);
    EXPECT_EQ(run(session, "edit.find", {{"what", "x"}, {"within", "workbook"}, {"all", true}}),
              R"({"count":3,"results":[{"cell":"C1","sheet":"Sheet1","value":"x"},)"
              R"({"cell":"A2","sheet":"Sheet1","value":"x"},{"cell":"B2","sheet":"Sheet2","value":"x"}]})");
    // Listing all matches leaves the selection where the last single find put it.
    EXPECT_EQ(session.active_doc()->sel, Selection::at(cell("B2")));
}

// An empty `what` is refused before the parameters are kept, whereas a search that finds nothing
// still counts as the last one.
TEST(Find, KeepsTheLastParametersOnceWhatIsValid) {
    Session session = typed({});
    EXPECT_EQ(run(session, "edit.find", {{"what", ""}}), "error: invalid parameters for `edit.find`: missing `what`");
    EXPECT_FALSE(session.last_find);
    const json params = {{"what", "zz"}, {"matchCase", true}};
    EXPECT_EQ(run(session, "edit.find", params), "error: We couldn't find what you were looking for: zz");
    EXPECT_EQ(session.last_find, params);
    // Replace needs its own `what`; the one kept from the last find does not stand in for it.
    EXPECT_EQ(run(session, "edit.replace", {{"with", "a"}}),
              "error: invalid parameters for `edit.replace`: missing `what`");
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

// The count is of matching cells, not of places in the text: "=A1+1" has two places changed and
// counts 1, and replacing "x" by itself also counts 1. An entry emptied by the replacement removes
// a plain cell, but a styled one stays as a blank cell with its style.
TEST(Replace, ReentersTheRewrittenTextAsTyped) {
    const struct {
        const char* input;
        json params;
        const char* expected;
        int replaced;
        bool styled = false;
    } cases[] = {
        {"Cat food", {{"what", "cat"}, {"with", "dog"}}, "dog food text s0", 1},
        {"Cat food", {{"what", "cat"}, {"with", "dog"}, {"matchCase", true}}, "Cat food text s0", 0},
        {"100", {{"what", "1"}, {"with", "2"}}, "200 number s0", 1},
        {"=A1+1", {{"what", "1"}, {"with", "2"}}, "=A2+2 formula s0", 1},
        {"a", {{"what", "a"}, {"with", ""}, {"wholeCell", true}}, "none", 1},
        {"a", {{"what", "a"}, {"with", ""}, {"wholeCell", true}}, " other s1", 1, true},
        {"=A1+B1", {{"what", "B1"}, {"with", ""}}, "=A1+ text s0", 1, true},
        {"abc", {{"what", "a?c"}, {"with", "z"}, {"wholeCell", true}}, "z text s0", 1},
        // Matched only through the wildcard: the text stays, and is not entered again.
        {"'00123", {{"what", "0?1"}, {"with", "9"}}, "00123 text s0", 1},
        {"x", {{"what", "x"}, {"with", "x"}}, "x text s0", 1},
    };
    for (const auto& c : cases) {
        Session session = typed({{0, "B2", c.input}}, c.styled ? std::vector<const char*>{"B2"} : std::vector<const char*>{});
        EXPECT_EQ(run(session, "edit.replace", c.params), R"({"replaced":)" + std::to_string(c.replaced) + "}")
            << c.input << " " << c.params.dump();
        EXPECT_EQ(held(session, "B2"), c.expected) << c.input << " " << c.params.dump();
    }
}

// With `all` false, the position of the active cell decides, not the next match. Within the
// workbook that means the same position on each sheet: B2 on Sheet1 already reads "y" by then, so
// the one replacement is B2 on Sheet2.
TEST(Replace, AllFalseTakesOnlyTheActiveCellsPosition) {
    Session session = typed({{0, "A1", "x"}, {0, "B2", "x"}, {1, "B2", "x"}, {1, "C3", "x"}});
    select(session, "B2");
    EXPECT_EQ(run(session, "edit.replace", {{"what", "x"}, {"with", "y"}, {"all", false}}), R"({"replaced":1})");
    EXPECT_EQ(held(session, "A1") + "|" + held(session, "B2"), "x text s0|y text s0");
    EXPECT_EQ(run(session, "edit.replace", {{"what", "x"}, {"with", "y"}, {"all", false}, {"within", "workbook"}}),
              R"({"replaced":1})");
    EXPECT_EQ(held(session, "B2", 1) + "|" + held(session, "C3", 1), "y text s0|x text s0");

    // Two cells still hold "x", one on each sheet, and a single undo brings both back.
    EXPECT_EQ(run(session, "edit.replace", {{"what", "x"}, {"with", "z"}, {"within", "workbook"}}), R"({"replaced":2})");
    EXPECT_EQ(run(session, "edit.undo"), R"({"undone":"Replace"})");
    EXPECT_EQ(held(session, "A1") + "|" + held(session, "C3", 1), "x text s0|x text s0");
    // Finding nothing to replace is a count of 0, where find reports an error.
    EXPECT_EQ(run(session, "edit.replace", {{"what", "nowhere"}}), R"({"replaced":0})");
}

TEST(Replace, LeavesAPictureCellAndRefusesALockedCell) {
    Session session = typed({{0, "A1", "a"}});
    {
        Sheet& sheet = *session.docs[0].wb.make_mut().sheet_mut(0);
        sheet.set_picture(1, 1, orlith_core::Shared<orlith_model::cell::CellPicture>(
                                    orlith_model::cell::CellPicture{{1, 2}, "image/png", "dot"}));
    }
    // The count of 2 takes in both the text in A1 and the picture cell B2, though neither changes.
    EXPECT_EQ(run(session, "edit.replace", {{"what", "*"}, {"with", ""}}), R"({"replaced":2})");
    EXPECT_TRUE(session.active_doc()->wb->sheet(0)->cell_pictures->contains(cell("B2")));
    EXPECT_EQ(held(session, "A1"), "a text s0");  // "*" occurs in neither text, so neither is entered again

    Session locked = typed({{0, "A1", "a"}, {0, "A2", "ab"}});
    locked.docs[0].wb.make_mut().sheet_mut(0)->protection.emplace();
    // Only A2 contains "b". The refusal must leave it and its neighbour as they were typed.
    EXPECT_EQ(run(locked, "edit.replace", {{"what", "b"}, {"with", "c"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_EQ(held(locked, "A1") + "|" + held(locked, "A2"), "a text s0|ab text s0");
}

}  // namespace
