/*
 * Tests defined names from the rule for a valid name through defining, renaming, deleting and
 * listing them. Most tests start from a three-sheet session, send commands through it, and read
 * back the stored names and cell texts. Features such as rules, pivots or protection are put in by
 * copying the workbook, changing the copy and giving the session a new handle to it. Renaming
 * takes the most room, as it has to rewrite the formulas that mean the old name and leave alone
 * those that mean another name spelt the same.
 */
#include <variant>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/cond_format.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/features/protection.h"
#include "orlith_model/features/sparkline.h"
#include "orlith_model/features/validation.h"
#include "names_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell_text;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;
namespace formulas = orlith_engine::cmd::formulas;

// Writes each name as "name@sheet=formula", with the zero-based sheet index left out for a name of
// the whole workbook: "Rate@1=2" belongs to Sheet2. The stored order is kept, so comparisons also
// check where a name stands in the list. Stored formulas have no leading equals sign.
std::vector<std::string> names_of(const Session& session) {
    std::vector<std::string> out;
    for (const auto& name : session.docs[0].wb->names)
        out.push_back(name.name + (name.scope ? "@" + std::to_string(*name.scope) : "") + "=" + name.formula);
    return out;
}

TEST(NameRule, AcceptsLettersNumbersAndMarksButNoCellReference) {
    // Several of these sit just outside what a cell reference can be: A0 has no such row, XFE1 is
    // one column past XFD, and A1048577 is one row past the last. 255 characters is the longest
    // name allowed.
    for (const std::string& ok : {std::string("Sales.2024"), std::string("_x"), std::string("\\path"),
                                  std::string("\u00dcber"), std::string("Tax?"), std::string(255, 'a'),
                                  std::string("A0"), std::string("XFE1"), std::string("A1048577"),
                                  std::string("ABCD1"), std::string("A1B"), std::string("R1X"), std::string("RCX")})
        EXPECT_TRUE(formulas::valid_name(ok)) << ok;
    // Names that read as a cell are refused in any case and in both notations: "xfd1048576" is the
    // last cell of a sheet, and R, C, "rc", R2C and RC3 are row-and-column references. The last
    // entry ends in a byte that is not valid UTF-8.
    for (const std::string& bad :
         {std::string("2024"), std::string("A1"), std::string("xfd1048576"), std::string("B$2"), std::string("R1C1"),
          std::string("R"), std::string("C"), std::string("rc"), std::string("R2C"), std::string("RC3"),
          std::string("c15"), std::string("a-b"), std::string("a b"), std::string(256, 'a'), std::string(""),
          std::string("a\xff")})
        EXPECT_FALSE(formulas::valid_name(bad)) << bad;
}

TEST(DefineName, StoresTheFormulaRelativeToA1OrTheSelection) {
    struct Case {
        json params;
        std::string result;
        std::string stored;
    };
    // Relative references are stored as seen from A1, while the active cell is B2. C3 is one row
    // down and one column right of B2, so it is stored as B2; A1 is one up and one left, which
    // wraps round to XFD1048576. Without `refersTo` the selection is taken with absolute
    // references, and the sheet name is quoted for its space. The scope "sheet2" finds Sheet2
    // whatever the case.
    const Case cases[] = {
        {{{"name", "Rate"}, {"refersTo", "=0.05"}}, R"({"name":"Rate","refersTo":"=0.05"})", "Rate=0.05"},
        {{{"name", "Rate"}, {"refersTo", "==0.05"}}, R"({"name":"Rate","refersTo":"=0.05"})", "Rate=0.05"},
        {{{"name", "Up"}, {"refersTo", "=A1"}}, R"({"name":"Up","refersTo":"=XFD1048576"})", "Up=XFD1048576"},
        {{{"name", "Down"}, {"refersTo", "=C3"}}, R"({"name":"Down","refersTo":"=B2"})", "Down=B2"},
        {{{"name", "Local"}, {"refersTo", "=$A$1"}, {"scope", "sheet2"}}, R"({"name":"Local","refersTo":"=$A$1"})",
         "Local@1=$A$1"},
        {{{"name", "Block"}}, R"({"name":"Block","refersTo":"='My Sheet'!$B$2:$D$9"})",
         "Block='My Sheet'!$B$2:$D$9"},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        // Works on a copy of the workbook and then swaps in a new handle. The sheet is renamed
        // before the selection is set, so the Block case sees the new name.
        auto book = *session.docs[0].wb;
        book.sheet_mut(0)->name = "My Sheet";
        session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
        outcome(session, "selection.set", {{"range", "B2:D9"}, {"active", "B2"}});
        EXPECT_EQ(outcome(session, "formulas.defineName", c.params), c.result) << c.params.dump();
        EXPECT_EQ(names_of(session), std::vector<std::string>{c.stored}) << c.params.dump();
    }
}

TEST(DefineName, RefusesBadInputAndChangesNothing) {
    struct Case {
        json params;
        std::string error;
    };
    // The last two cases differ in which name is at fault: "Nope" does not exist and cannot be
    // edited, while "Tax" exists already and cannot be taken by renaming Old.
    const Case cases[] = {
        {{{"name", "A1"}}, "The name that you entered is not valid."},
        {{{"name", "Rate"}, {"scope", "Nowhere"}},
         "invalid parameters for `formulas.defineName`: no such sheet"},
        {{{"name", "Rate"}, {"refersTo", "=SUM("}}, "There's a problem with this formula."},
        {{{"name", "Rate"}, {"oldName", "Old"}, {"oldScope", "Nowhere"}},
         "invalid parameters for `formulas.defineName`: no such sheet"},
        {{{"name", "Rate"}, {"oldName", "Nope"}}, "invalid parameters for `formulas.defineName`: no such name to edit"},
        {{{"name", "Tax"}, {"oldName", "Old"}}, "The name entered already exists. Enter a unique name."},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        outcome(session, "formulas.defineName", {{"name", "Old"}, {"refersTo", "1"}});
        outcome(session, "formulas.defineName", {{"name", "Tax"}, {"refersTo", "2"}});
        EXPECT_EQ(outcome(session, "formulas.defineName", c.params), "error: " + c.error) << c.params.dump();
        // Checks the order as well as the contents, so a refusal that had already removed and put
        // back a name would show.
        EXPECT_EQ(names_of(session), (std::vector<std::string>{"Old=1", "Tax=2"}));
    }
}

TEST(DefineName, WithoutANameOpensTheDialog) {
    // Three ways of giving no usable name: no key at all, a name that is not a string, and params
    // that are not even an object. None is an error; each asks for the dialog.
    for (const json& params : {json::object(), json{{"name", 5}}, json("x")}) {
        Session session = three_sheets();
        EXPECT_EQ(outcome(session, "formulas.defineName", params), "null");
        // Stops here when there is no request, since the next line reads the first one.
        ASSERT_EQ(session.requests.size(), 1u);
        const auto* open = std::get_if<orlith_engine::UiRequest::OpenDialog>(&session.requests[0]);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->kind, "defineName");
        EXPECT_TRUE(session.docs[0].wb->names.empty());
    }
}

TEST(DefineName, RedefiningReplacesTheNameAtTheEndAndIsOneUndoStep) {
    Session session = three_sheets();
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "1"}, {"comment", "old"}});
    outcome(session, "formulas.defineName", {{"name", "Other"}, {"refersTo", "2"}});
    // Names are matched without regard to case, so this replaces Rate, takes the new spelling and
    // moves behind Other.
    outcome(session, "formulas.defineName", {{"name", "rate"}, {"refersTo", "3"}});
    EXPECT_EQ(names_of(session), (std::vector<std::string>{"Other=2", "rate=3"}));
    // The new definition gave no comment, and the old one is not carried over.
    EXPECT_EQ(session.docs[0].wb->names.back().comment, "");
    EXPECT_EQ(session.docs[0].undo.back().label, "Define Name");
    // A single undo brings back the old spelling, value and position, so removing and adding the
    // name count as one step.
    outcome(session, "edit.undo");
    EXPECT_EQ(names_of(session), (std::vector<std::string>{"Rate=1", "Other=2"}));
}

TEST(DefineName, RenamingRewritesTheFormulasThatMeanTheName) {
    Session session = three_sheets();
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "0.5"}});
    outcome(session, "formulas.defineName", {{"name", "Twice"}, {"refersTo", "=Rate*2"}});
    // Sheet3 now has its own Rate, which hides the workbook's name for formulas on that sheet.
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "9"}, {"scope", "Sheet3"}});
    for (const char* sheet : {"Sheet1", "Sheet2", "Sheet3"}) enter(session, sheet, "A2", "=Rate+A1");
    // A name written with a sheet in front is a different text from the bare name, and the rename
    // is expected to leave it as it is.
    enter(session, "Sheet2", "A3", "=Sheet1!Rate");
    // The old name is given in lower case and still found. No `oldScope` is given, so the
    // workbook's Rate is the one renamed.
    EXPECT_EQ(outcome(session, "formulas.defineName", {{"name", "Tax"}, {"refersTo", "0.5"}, {"oldName", "rate"}}),
              R"({"name":"Tax","refersTo":"=0.5"})");
    EXPECT_EQ(cell_text(session, "Sheet1", "A2"), "=Tax+A1");
    EXPECT_EQ(cell_text(session, "Sheet2", "A2"), "=Tax+A1");
    EXPECT_EQ(cell_text(session, "Sheet3", "A2"), "=Rate+A1");
    EXPECT_EQ(cell_text(session, "Sheet2", "A3"), "=Sheet1!Rate");
    // The formula inside Twice follows the rename, Sheet3's own name is untouched, and the renamed
    // entry moves to the end.
    EXPECT_EQ(names_of(session), (std::vector<std::string>{"Twice=Tax*2", "Rate@2=9", "Tax=0.5"}));
    // The text alone would not show that the new name resolves. Nothing was entered in Sheet1's
    // A1, so Tax+A1 must still come to 0.5.
    EXPECT_EQ(outcome(session, "cell.get", {{"sheet", "Sheet1"}, {"cell", "A2"}}).find(R"("value":0.5)") !=
                  std::string::npos,
              true);
}

TEST(DefineName, RenamingASheetNameStaysOnItsSheet) {
    Session session = three_sheets();
    // Both names are spelt alike but belong to different sheets, and there is no workbook-wide
    // Rate behind them.
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "1"}, {"scope", "Sheet2"}});
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "2"}, {"scope", "Sheet1"}});
    outcome(session, "formulas.defineName", {{"name", "Top"}, {"refersTo", "=Rate"}});
    for (const char* sheet : {"Sheet1", "Sheet2"}) enter(session, sheet, "A1", "=Rate");
    // `oldScope` picks Sheet2's Rate; the one on Sheet1 is not a candidate.
    outcome(session, "formulas.defineName",
        {{"name", "Tax"}, {"refersTo", "1"}, {"scope", "Sheet2"}, {"oldName", "Rate"}, {"oldScope", "Sheet2"}});
    EXPECT_EQ(cell_text(session, "Sheet1", "A1"), "=Rate");
    EXPECT_EQ(cell_text(session, "Sheet2", "A1"), "=Tax");
    // Top belongs to no sheet, and its formula is expected to follow the rename too. Sheet1 keeps
    // both its name and its cell text.
    EXPECT_EQ(names_of(session), (std::vector<std::string>{"Rate@0=2", "Top=Tax", "Tax@1=1"}));
}

TEST(DefineName, ACaseOnlyRenameRewritesNothing) {
    Session session = three_sheets();
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "1"}});
    enter(session, "Sheet1", "A1", "=Rate");
    // Lookup ignores case, so "=Rate" goes on meaning RATE. Only the stored spelling of the name
    // changes, and the cell text stays as it was typed.
    outcome(session, "formulas.defineName", {{"name", "RATE"}, {"refersTo", "1"}, {"oldName", "Rate"}});
    EXPECT_EQ(cell_text(session, "Sheet1", "A1"), "=Rate");
    EXPECT_EQ(names_of(session), std::vector<std::string>{"RATE=1"});
}

TEST(DefineName, RenamingReachesRulesValidationsSparklinesAndPivotSources) {
    namespace features = orlith_model::features;
    Session session = three_sheets();
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "Sheet1!$A$1:$A$3"}});
    auto book = *session.docs[0].wb;
    // Gives the first and third sheets the same set of features, so the two can be compared after
    // the rename; the second stays without any.
    for (std::size_t i : {0u, 2u}) {
        auto& sheet = *book.sheet_mut(i);
        features::CondFormat rule;
        rule.rule = features::CfRule::Expression{.formula = "A1>Rate", .style = {}};
        sheet.cond_formats.push_back(rule);
        // The list holds its own copy of the first rule, so `rule` can be filled again. The texts
        // mix forms on purpose of the test: with and without a leading equals sign, and in another
        // case.
        rule.rule = features::CfRule::CellIs{
            .op = features::CfOperator::Between, .a = "=Rate", .b = "=RATE*2", .style = {}};
        sheet.cond_formats.push_back(rule);
        features::Validation validation;
        validation.f1 = "=Rate";
        // A name that is not being renamed, to show that the text beside it is left alone.
        validation.f2 = "Other";
        sheet.validations.push_back(validation);
        features::Sparkline sparkline;
        sparkline.source = "Rate";
        sheet.sparklines.push_back(sparkline);
        features::PivotTable pivot;
        pivot.source = "rate";
        sheet.pivots.push_back(pivot);
    }
    // Sheet3 has a name of its own spelt the same, so its texts mean that one.
    book.names.push_back({.name = "Rate", .scope = 2, .formula = "1", .comment = {}, .hidden = false});
    // Puts the edited copy in place before the rename, which therefore sees the features and
    // Sheet3's own Rate together.
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    outcome(session, "formulas.defineName", {{"name", "Tax"}, {"refersTo", "Sheet1!$A$1:$A$3"}, {"oldName", "Rate"}});
    // Taken only after the command has run, because a change can leave the session with another
    // workbook than the one before it.
    const auto& renamed = *session.docs[0].wb->sheets[0];
    EXPECT_EQ(std::get<features::CfRule::Expression>(renamed.cond_formats[0].rule).formula, "A1>Tax");
    const auto& between = std::get<features::CfRule::CellIs>(renamed.cond_formats[1].rule);
    EXPECT_EQ(between.a, "=Tax");
    // "RATE" was matched without regard to case, and only the name within the formula was
    // replaced.
    EXPECT_EQ(between.b, "=Tax*2");
    EXPECT_EQ(renamed.validations[0].f1, "=Tax");
    EXPECT_EQ(renamed.validations[0].f2, "Other");
    EXPECT_EQ(renamed.sparklines[0].source, "Tax");
    EXPECT_EQ(renamed.pivots[0].source, "Tax");
    // Sheet3's texts come through unchanged down to the lower-case "rate" of the pivot source.
    const auto& own = *session.docs[0].wb->sheets[2];
    EXPECT_EQ(std::get<features::CfRule::Expression>(own.cond_formats[0].rule).formula, "A1>Rate");
    EXPECT_EQ(own.validations[0].f1, "=Rate");
    EXPECT_EQ(own.sparklines[0].source, "Rate");
    EXPECT_EQ(own.pivots[0].source, "rate");
}

TEST(DefineName, ARenameThatWouldChangeALockedCellChangesNothing) {
    Session session = three_sheets();
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "1"}});
    enter(session, "Sheet1", "A1", "=Rate");
    auto book = *session.docs[0].wb;
    // Protects Sheet1 with the default settings, after A1 was filled. Rewriting that cell's
    // formula would now change a locked cell.
    book.sheet_mut(0)->protection = orlith_model::features::SheetProtection{};
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    EXPECT_EQ(outcome(session, "formulas.defineName", {{"name", "Tax"}, {"refersTo", "1"}, {"oldName", "Rate"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    // Neither half of the rename may happen: a new name with the old formula text would leave A1
    // pointing at nothing.
    EXPECT_EQ(cell_text(session, "Sheet1", "A1"), "=Rate");
    EXPECT_EQ(names_of(session), std::vector<std::string>{"Rate=1"});
}

TEST(DeleteName, RemovesTheNameInTheChosenScopes) {
    struct Case {
        json params;
        std::string result;
        std::vector<std::string> left;
    };
    const std::vector<std::string> all = {"Rate=1", "Rate@1=2", "Other=3"};
    // Without a scope the name goes from the workbook and from each sheet that has it. "Workbook"
    // takes only the name that belongs to no sheet, and a sheet's name takes only that sheet's.
    // Asking for Other on Sheet2 does not fall back to the workbook's Other.
    const Case cases[] = {
        {{{"name", "rate"}}, "null", {"Other=3"}},
        {{{"name", "rate"}, {"scope", "Workbook"}}, "null", {"Rate@1=2", "Other=3"}},
        {{{"name", "rate"}, {"scope", "Sheet2"}}, "null", {"Rate=1", "Other=3"}},
        {{{"name", "Other"}, {"scope", "Sheet2"}}, "error: invalid parameters for `formulas.deleteName`: no such name",
         all},
        {{{"name", "Rate"}, {"scope", "Nowhere"}},
         "error: invalid parameters for `formulas.deleteName`: no such sheet", all},
        {json::object(), "error: invalid parameters for `formulas.deleteName`: missing `name`", all},
    };
    for (const Case& c : cases) {
        // Each case needs its own session, as a deletion would change the list the next case
        // starts from.
        Session session = three_sheets();
        outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "1"}});
        outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "2"}, {"scope", "Sheet2"}});
        outcome(session, "formulas.defineName", {{"name", "Other"}, {"refersTo", "3"}});
        EXPECT_EQ(outcome(session, "formulas.deleteName", c.params), c.result) << c.params.dump();
        EXPECT_EQ(names_of(session), c.left) << c.params.dump();
    }
}

TEST(DeleteName, FormulasUsingTheNameKeepTheirTextAndRecalculate) {
    Session session = three_sheets();
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "2"}});
    enter(session, "Sheet1", "A1", "=Rate*2");
    outcome(session, "formulas.deleteName", {{"name", "Rate"}});
    // Deleting does not touch the formulas that use the name, unlike renaming.
    EXPECT_EQ(cell_text(session, "Sheet1", "A1"), "=Rate*2");
    // The cell must be calculated again, or it would still show the 4 it had while Rate was 2.
    EXPECT_NE(outcome(session, "cell.get", {{"cell", "A1"}}).find("#NAME?"), std::string::npos);
}

TEST(NameManager, ListsVisibleNamesWithTheirValues) {
    Session session = three_sheets();
    EXPECT_EQ(outcome(session, "formulas.nameManager"), "[]");
    outcome(session, "formulas.defineName", {{"name", "Rate"}, {"refersTo", "=0.05"}});
    outcome(session, "formulas.defineName", {{"name", "Local"}, {"refersTo", "=A1"}, {"scope", "Sheet2"}});
    outcome(session, "formulas.defineName", {{"name", "Gone"}, {"refersTo", "1"}, {"scope", "Sheet3"}});
    // Local refers to A1 relative to its own sheet, so this 7 on Sheet2 is what the listing has to
    // show for it.
    enter(session, "Sheet2", "A1", "7");
    auto book = *session.docs[0].wb;
    book.names.push_back({.name = "Hidden", .scope = {}, .formula = "1", .comment = {}, .hidden = true});
    // "SUM(" cannot be parsed, but the name is still listed, with its text as stored and an error
    // as its value.
    book.names.push_back({.name = "Broken", .scope = {}, .formula = "SUM(", .comment = "c", .hidden = false});
    // Moves Gone, the third name, to a sheet index that the three-sheet workbook does not have.
    // The listing then gives its scope as Workbook.
    book.names[2].scope = 9;
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    EXPECT_EQ(outcome(session, "formulas.nameManager"),
              R"([{"comment":"","name":"Rate","refersTo":"=0.05","scope":"Workbook","value":0.05},)"
              R"({"comment":"","name":"Local","refersTo":"=A1","scope":"Sheet2","value":7.0},)"
              R"({"comment":"","name":"Gone","refersTo":"=1","scope":"Workbook","value":1.0},)"
              R"({"comment":"c","name":"Broken","refersTo":"=SUM(","scope":"Workbook","value":{"error":"#NAME?"}}])");
    // The three definitions and the one cell entry are journaled; the two listings are not, since
    // they change nothing.
    EXPECT_EQ(session.journal.size(), 4u);
}

}  // namespace
