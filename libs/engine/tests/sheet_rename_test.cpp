/*
 * Runs the sheet rename, move and copy commands through `exec` on small in-memory workbooks and
 * checks what becomes of the text and indexes that point at a sheet. The first two tests call the
 * pivot helpers for quoting a sheet name and splitting a chart link directly. The others build a
 * workbook, hand it over to a session, run a command, then read the sheets, names and charts back
 * from the session. A successful command answers the string "null" and a refused one answers text
 * starting with "error: ", so both outcomes are compared as plain strings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/pivot/chart_link.h"
#include "orlith_engine/pivot/refs.h"
#include "sheet_tabs_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::pivot::ChartLink;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::formula_at;
using orlith_engine::testing::names_of;
using orlith_engine::testing::set_formula;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::sheet::Visibility;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Whether both stores hold the very same bands.
bool same_bands(const orlith_model::store::CellStore& a, const orlith_model::store::CellStore& b) {
    // The size check comes first because the loop indexes both lists with the same `i`. Two stores
    // without bands count as the same, so a test that relies on this helper needs cells in its
    // sheets.
    if (a.bands().size() != b.bands().size()) return false;
    for (std::size_t i = 0; i < a.bands().size(); ++i)
        if (!a.bands()[i].band.ptr_eq(b.bands()[i].band)) return false;
    return true;
}

// Builds a defined name owned by the sheet at index `scope`, or by the whole workbook when `scope`
// is nullopt. The default formula "1" mentions no sheet, which suits tests that look only at
// scopes.
DefinedName scoped(std::string name, std::optional<std::uint64_t> scope, std::string formula = "1") {
    return DefinedName{.name = std::move(name), .scope = scope, .formula = std::move(formula), .comment = {}, .hidden = false};
}

// A name stays bare only if it would read back as a sheet name. Spaces, hyphens, a leading digit
// and the empty name need quotes, and so do names that read as a cell (A1, XFD1048576) or as a
// boolean in either case. Sheet1 stays bare because its letters lie beyond XFD, the last column.
// An apostrophe inside the quotes is doubled, so It's becomes 'It''s'.
TEST(PivotRefs, QuotesSheetNamesThatDoNotReadBackBare) {
    const struct {
        const char* name;
        const char* expect;
    } cases[] = {{"Data", "Data"}, {"Données_1.x", "Données_1.x"}, {"My Sheet", "'My Sheet'"}, {"2024", "'2024'"},
                 {"It's", "'It''s'"}, {"", "''"}, {"A1", "'A1'"}, {"TRUE", "'TRUE'"},
                 {"Sheet1", "Sheet1"}, {"Q_4", "Q_4"}, {"Data.2024", "Data.2024"}, {"1Q", "'1Q'"}, {"A B", "'A B'"},
                 {"A-B", "'A-B'"}, {"true", "'true'"}, {"false", "'false'"}, {"XFD1048576", "'XFD1048576'"}};
    for (const auto& c : cases) EXPECT_EQ(orlith_engine::pivot::quote_sheet(c.name), c.expect) << c.name;
}

// A link splits at the "!" into a sheet and a pivot table name. Outer blanks, a bracketed workbook
// prefix and the quotes go away, and a doubled apostrophe becomes one again. An unpaired opening
// mark is tolerated: "[x!P" gives sheet x, and a lone apostrophe is itself the sheet name. No "!",
// or an empty name on either side of it, gives no link.
TEST(PivotRefs, ReadsAChartLink) {
    const struct {
        const char* text;
        std::optional<ChartLink> expect;
    } cases[] = {
        {" 'Old Name'!PivotTable1 ", ChartLink{"Old Name", "PivotTable1"}},
        {"[Book1.xlsx]Data!Pivot 2", ChartLink{"Data", "Pivot 2"}},
        {"'It''s'!P", ChartLink{"It's", "P"}},
        {"'!P", ChartLink{"'", "P"}},
        {"[x!P", ChartLink{"x", "P"}},
        {"NoBang", std::nullopt},
        {"Sheet!", std::nullopt},
        {"''!P", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(orlith_engine::pivot::parse_chart_link(c.text), c.expect) << c.text;
}

// Blank means blank after trimming Unicode spaces too, as the ideographic space U+3000 shows.
// Clashes ignore case, but a sheet doesn't clash with itself, so Sheet1 may become sheet1 while
// SHEET2 is refused. A name that is not text counts as missing.
TEST(SheetRename, TrimsAndChecksTheName) {
    const struct {
        json params;
        const char* expect;
        const char* name;
    } cases[] = {
        {{{"sheet", 0}, {"name", "  Q1  "}}, "null", "Q1"},
        {{{"sheet", 0}, {"name", "sheet1"}}, "null", "sheet1"},
        {{{"sheet", 0}, {"name", " \u3000 "}}, "error: A sheet name can't be blank.", "Sheet1"},
        {{{"sheet", 0}, {"name", "SHEET2"}}, "error: That name is already taken. Try a different one.", "Sheet1"},
        {{{"sheet", 0}, {"name", 5}}, "error: invalid parameters for `sheet.rename`: missing `name`", "Sheet1"},
    };
    // Each case starts from a new session, since a rename that succeeded would change what the
    // next case finds. Reading the name back also shows that a refusal leaves the old one in
    // place.
    for (const auto& c : cases) {
        Session session = session_with(book_of({"Sheet1", "Sheet2"}));
        EXPECT_EQ(exec(session, "sheet.rename", c.params), c.expect) << c.params;
        EXPECT_EQ(names_of(session)[0], c.name) << c.params;
    }
}

// Renames Sheet2 to a name that needs quotes, so each rewritten reference shows both the new name
// and its quoting. Cells, defined names, chart series, pivot links, validations and sparklines
// each hold at least one reference to it.
TEST(SheetRename, EveryReferenceByNameFollows) {
    auto book = book_of({"Sheet1", "Sheet2", "Other Name"});
    set_formula(book, 0, "A1", "Sheet2!A1");
    set_formula(book, 0, "A2", "SUM(Sheet1:Sheet2!A1)");
    set_formula(book, 0, "A3", "B1+1");
    set_formula(book, 2, "A1", "B1*2");
    // The first name spells the sheet in lower case and must still be found. The second does not
    // parse, and such a formula has to keep its text exactly, even though it contains the old
    // name.
    book.names = {scoped("n", std::nullopt, "sheet2!$A$1"), scoped("bad", 1, "Sheet2!(")};
    auto& chart = book.sheet_mut(0)->charts.emplace_back();
    chart.pivot = "'Sheet2'!PivotTable1";
    auto& series = chart.series.emplace_back();
    series.values = "Sheet2!$B$2:$B$9";
    series.categories = "Sheet2!$A$2:$A$9";
    series.name = "Sheet2!$B$1";
    series.bubble_sizes = "Sheet2!$C$2:$C$9";
    // This chart links to its own sheet, which is not renamed, so its link must come through with
    // the text it had.
    auto& other = book.sheet_mut(2)->charts.emplace_back();
    other.pivot = "'Other Name'!PivotTable1";
    book.sheet_mut(2)->validations.emplace_back().f1 = "=Sheet2!$A$1:$A$3";
    book.sheet_mut(2)->sparklines.emplace_back().source = "Sheet2!A1:C1";
    Session session = session_with(std::move(book));
    // Taken as a copy before the rename, so that the bands held afterwards can be compared with
    // the ones from before.
    const auto untouched = sheet_at(session, 2).cells;

    EXPECT_EQ(exec(session, "sheet.rename", {{"sheet", 1}, {"name", "Q1 Data"}}), "null");
    EXPECT_EQ(formula_at(session, 0, "A1"), "'Q1 Data'!A1");
    // The printer quotes a span as a whole.
    EXPECT_EQ(formula_at(session, 0, "A2"), "SUM('Sheet1:Q1 Data'!A1)");
    // A formula without a sheet name has nothing to follow and keeps its text.
    EXPECT_EQ(formula_at(session, 0, "A3"), "B1+1");
    const auto& got = sheet_at(session, 0).charts[0];
    EXPECT_EQ(got.series[0].values, "'Q1 Data'!$B$2:$B$9");
    EXPECT_EQ(got.series[0].categories, "'Q1 Data'!$A$2:$A$9");
    EXPECT_EQ(got.series[0].name, "'Q1 Data'!$B$1");
    EXPECT_EQ(got.series[0].bubble_sizes, "'Q1 Data'!$C$2:$C$9");
    EXPECT_EQ(got.pivot, "'Q1 Data'!PivotTable1");
    EXPECT_EQ(sheet_at(session, 2).charts[0].pivot, "'Other Name'!PivotTable1");
    EXPECT_EQ(sheet_at(session, 2).validations[0].f1, "='Q1 Data'!$A$1:$A$3");
    EXPECT_EQ(sheet_at(session, 2).sparklines[0].source, "'Q1 Data'!A1:C1");
    const auto& names = session.active_doc()->wb->names;
    EXPECT_EQ(names[0].formula, "'Q1 Data'!$A$1");
    EXPECT_EQ(names[1].formula, "Sheet2!(");
    // A sheet whose formulas do not name the renamed sheet keeps its cells shared.
    EXPECT_TRUE(same_bands(sheet_at(session, 2).cells, untouched));
    // The whole rename is one undo step, so a single undo brings the old sheet name back into the
    // formulas.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Rename Sheet"})");
    EXPECT_EQ(formula_at(session, 0, "A1"), "Sheet2!A1");
}

// Rewriting a link builds it anew from the sheet and pivot names. The workbook prefix is dropped,
// and the quotes go too, because New reads back bare while Old Name did not.
TEST(SheetRename, APivotChartLinkTakesTheNewNameBare) {
    auto book = book_of({"Old Name"});
    book.sheet_mut(0)->charts.emplace_back().pivot = "[Book.xlsx]'Old Name'!PivotTable1";
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "sheet.rename", {{"name", "New"}}), "null");
    EXPECT_EQ(sheet_at(session).charts[0].pivot, "New!PivotTable1");
}

// A target past the end is clamped to the last position, so 99 acts like 2 here. A `copy` that is
// the text "true" instead of a boolean does not count, and the sheet is moved. The moved sheet
// ends up active, which is why `active` equals its new position in each case.
TEST(SheetMove, ReordersSheetsScopesAndSelections) {
    const struct {
        json params;
        std::vector<std::string> order;
        std::size_t active;
    } cases[] = {
        {{{"sheet", 0}, {"to", 2}}, {"B", "C", "A"}, 2},
        {{{"sheet", 0}, {"to", 99}}, {"B", "C", "A"}, 2},
        {{{"sheet", 2}, {"to", 0}}, {"C", "A", "B"}, 0},
        {{{"sheet", 0}, {"to", 2}, {"copy", "true"}}, {"B", "C", "A"}, 2},
    };
    for (const auto& c : cases) {
        auto book = book_of({"A", "B", "C"});
        // Each sheet owns one name with its own letter, so a scope that wasn't renumbered shows up
        // as a mismatch. The fourth name belongs to the workbook and must stay unscoped.
        book.names = {scoped("a", 0), scoped("b", 1), scoped("c", 2), scoped("w", std::nullopt)};
        Session session = session_with(std::move(book));
        session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("C3"));
        EXPECT_EQ(exec(session, "sheet.move", c.params), "null") << c.params;
        EXPECT_EQ(names_of(session), c.order) << c.params;
        EXPECT_EQ(session.active_doc()->wb->active_sheet, c.active) << c.params;
        // Every name still belongs to the sheet of its own letter.
        for (const auto& name : session.active_doc()->wb->names) {
            // Scopes are sheet indexes, so a move has to renumber them. With order B, C, A, name
            // "a" goes from scope 0 to 2, "b" from 1 to 0 and "c" from 2 to 1. The letter
            // arithmetic turns 'b' into 'B' for the lookup.
            if (name.scope) {
                EXPECT_EQ(c.order[*name.scope], std::string(1, char(name.name[0] - 'a' + 'A'))) << c.params;
            }
        }
        EXPECT_FALSE(session.active_doc()->wb->names.back().scope);
        // The selection went with sheet A.
        const std::size_t a = std::find(c.order.begin(), c.order.end(), "A") - c.order.begin();
        // Where sheet C was moved, A is not the active sheet, so it has to be activated before its
        // own selection can be read from the document.
        EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", a}}), json({{"name", "A"}, {"sheet", a}}).dump());
        EXPECT_EQ(session.active_doc()->sel.active, cell("C3")) << c.params;
    }
}

// `to` must be a whole number of zero or more. Negative, fractional, text and absent values all
// give the same "missing" error, and none of them leaves an undo step.
TEST(SheetMove, RefusesAMissingTarget) {
    for (const json& to : {json(-1), json(1.5), json("1"), json()}) {
        Session session = session_with(book_of({"A", "B"}));
        json params = {{"sheet", 0}};
        // The null entry in the list stands for leaving `to` out of the parameters altogether.
        if (!to.is_null()) params["to"] = to;
        EXPECT_EQ(exec(session, "sheet.move", params), "error: invalid parameters for `sheet.move`: missing `to`") << to;
        EXPECT_TRUE(session.active_doc()->undo.empty());
    }
}

// The copy gets the first free number from 2 up, with taken names compared without case. A number
// already in the source name is kept as part of it, so "Budget (2)" gives "Budget (2) (2)". The
// result must fit 31 characters: 27 are kept and " (2)" adds 4. Blanks left at the cut are
// trimmed, so the last case keeps its 25 letters and loses both spaces.
TEST(SheetCopy, NamesTheCopyAfterItsSource) {
    const std::string long_name(31, 'x');
    const struct {
        std::vector<std::string_view> sheets;
        std::string expect;
    } cases[] = {
        {{"Budget"}, "Budget (2)"},
        {{"Budget", "budget (2)"}, "Budget (3)"},
        {{"Budget (2)"}, "Budget (2) (2)"},
        {{long_name}, long_name.substr(0, 27) + " (2)"},
        {{"abcdefghijklmnopqrstuvwxy  zzzz"}, "abcdefghijklmnopqrstuvwxy (2)"},
    };
    for (const auto& c : cases) {
        auto book = book_of({});
        for (auto name : c.sheets) book.sheets.emplace_back(orlith_model::sheet::Sheet::make(std::string(name)));
        Session session = session_with(std::move(book));
        // The target 99 is clamped to the end, which puts the copy last, where `back()` finds it.
        EXPECT_EQ(exec(session, "sheet.move", {{"sheet", 0}, {"to", 99}, {"copy", true}}), "null");
        EXPECT_EQ(names_of(session).back(), c.expect);
    }
    // From n = 10 on, one character fewer is kept.
    auto book = book_of({long_name});
    // Takes the numbers 2 to 9, so the copy has to use 10. Its suffix " (10)" is 5 characters
    // long, which leaves 26 of the 31 for the source name.
    for (int n = 2; n <= 9; ++n)
        book.sheets.emplace_back(orlith_model::sheet::Sheet::make(long_name.substr(0, 27) + " (" + std::to_string(n) + ")"));
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "sheet.move", {{"sheet", 0}, {"to", 0}, {"copy", true}}), "null");
    EXPECT_EQ(names_of(session)[0], long_name.substr(0, 26) + " (10)");
}

// Copies a hidden sheet in front of itself, which shifts the indexes of both existing sheets by
// one. The source is found by name without regard to case.
TEST(SheetCopy, CopiesHiddenSheetsWithoutTablesWithFreshIdsAndTwinNames) {
    auto book = book_of({"Budget", "Other"});
    auto& source = *book.sheet_mut(0);
    source.visibility = Visibility::Hidden;
    // The ids 3 and 4 sit on a chart and a table. The copied chart must get 5 or more, so a fresh
    // id has to clear both kinds, not just the charts.
    source.charts.emplace_back().id = 3;
    source.tables.emplace_back().id = 4;
    orlith_engine::testing::fill(source, "A1:A100");
    book.names = {scoped("local", 0, "Budget!$A$1"), scoped("wide", std::nullopt, "Budget!$A$1"), scoped("o", 1)};
    Session session = session_with(std::move(book));
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("B7"));

    EXPECT_EQ(exec(session, "sheet.move", {{"sheet", "budget"}, {"to", 0}, {"copy", true}}), "null");
    EXPECT_EQ(names_of(session), (std::vector<std::string>{"Budget (2)", "Budget", "Other"}));
    EXPECT_EQ(session.active_doc()->wb->active_sheet, 0u);
    // The copy starts with its own selection at A1 and does not take over B7 from the source.
    EXPECT_EQ(session.active_doc()->sel.active, cell("A1"));
    const auto& copy = sheet_at(session, 0);
    EXPECT_EQ(copy.visibility, Visibility::Hidden);
    EXPECT_TRUE(copy.tables.empty());
    EXPECT_EQ(sheet_at(session, 1).tables.size(), 1u);
    ASSERT_EQ(copy.charts.size(), 1u);
    EXPECT_GE(copy.charts[0].id, 5u);
    EXPECT_EQ(sheet_at(session, 1).charts[0].id, 3u);
    // Copying shares the cell bands between the two sheets instead of duplicating them.
    EXPECT_TRUE(same_bands(copy.cells, sheet_at(session, 1).cells));

    const auto& names = session.active_doc()->wb->names;
    // Three names become four. Only "local", scoped to the source, gets a twin, which is appended
    // with scope 0 and a formula naming the copy. The originals move from scope 0 to 1 and from 1
    // to 2, while the workbook-wide name gets no twin and still names Budget.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].scope, 1u);
    EXPECT_EQ(names[2].scope, 2u);
    EXPECT_EQ(names[3].name, "local");
    EXPECT_EQ(names[3].scope, 0u);
    EXPECT_EQ(names[3].formula, "'Budget (2)'!$A$1");
    EXPECT_EQ(names[1].formula, "Budget!$A$1");
}

// Renaming, moving and copying must give the same refusal. The presence of `name` in the
// parameters picks the command, because moving and copying share `sheet.move`.
TEST(SheetStructure, AProtectedStructureRefusesRenamingMovingAndCopying) {
    for (const json& params : {json{{"name", "X"}}, json{{"to", 1}}, json{{"to", 1}, {"copy", true}}}) {
        auto book = book_of({"A", "B"});
        book.protected_structure = true;
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, params.contains("name") ? "sheet.rename" : "sheet.move", params),
                  "error: The workbook is protected and cannot be changed.")
            << params;
    }
}

}  // namespace
