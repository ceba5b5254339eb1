/*
 * Checks the command specs of the formulas family against a literal table, then runs those
 * commands on a session. The first test pairs `specs()` with `EXPECTED` in order, so adding,
 * moving or changing a command means editing the same position here. The other two execute
 * commands by id: one on a session with no workbook, where the refusal text must match, and one on
 * a session with a single book, where sizes of the journal and the undo and redo stacks are
 * compared around the call.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/session.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using cmd::always;
using cmd::has_doc;
using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;

// An aggregate filled by position, so the order of the fields must stay in step with the
// initialisers in `EXPECTED`. The string views point at literals, which live as long as the
// program.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    std::optional<std::string_view> shortcut;
    // Compared with `==`, so a spec has to use the very predicate named here; a different function
    // with the same effect would fail.
    cmd::EnabledFn enabled;
    bool journaled;
    bool undoable;
    std::string_view params;
};

// These four vectors must stay above `EXPECTED`: objects in one source file are initialised from
// top to bottom, and the table copies them while it is being built.
const std::vector<std::string_view> LIBRARY = {"Formulas", "Function Library"};
const std::vector<std::string_view> NAMES = {"Formulas", "Defined Names"};
const std::vector<std::string_view> AUDITING = {"Formulas", "Formula Auditing"};
const std::vector<std::string_view> CALCULATION = {"Formulas", "Calculation"};
// Converts to an empty optional, which a spec without a shortcut must equal.
constexpr std::nullopt_t NONE = std::nullopt;

// The whole Formulas family in table order; the rows land with their handlers.
const Row EXPECTED[] = {
    {"formulas.autoSum", "AutoSum", LIBRARY, "Cmd+Shift+T", has_doc, true, true,
     "{function?: SUM|AVERAGE|COUNT|MAX|MIN, range?}"},
    {"formulas.insertFunction", "Insert Function\u2026", LIBRARY, "Shift+F3", has_doc, true, true,
     R"~({name?: "VLOOKUP"} (UI opens the dialog; with a name, starts the formula in the active cell))~"},
    {"formulas.functions", "List Functions", {}, NONE, always, false, false,
     "{category?, search?} \u2192 [{name, category, signature, description}]"},
    {"formulas.defineName", "Define Name\u2026", NAMES, NONE, has_doc, true, true,
     R"~({name, refersTo?: "=Sheet1!$A$1:$A$10" (default: the selection), scope?: "Workbook"|sheet name, comment?, oldName?, oldScope?} (oldName: edit that name (Name Manager )~"
     "\u203a"
     R"~( Edit); a new name also renames it in formulas))~"},
    {"formulas.deleteName", "Delete Name", {}, NONE, has_doc, true, true,
     R"~({name, scope?: "Workbook"|sheet name (default: every scope)})~"},
    {"formulas.nameManager", "Name Manager", NAMES, "Cmd+F3", has_doc, false, false, "{} \u2192 names with values"},
    {"formulas.createFromSelection", "Create from Selection", NAMES, "Cmd+Shift+F3", has_doc, true, true,
     "{range?, top?: true, left?: false, bottom?: false, right?: false, replace?: false (existing names are kept "
     "and listed in `skipped`)}"},
    {"formulas.tracePrecedents", "Trace Precedents", AUDITING, NONE, has_doc, false, false, "{cell?} \u2192 ranges"},
    {"formulas.traceDependents", "Trace Dependents", AUDITING, NONE, has_doc, false, false, "{cell?} \u2192 cells"},
    {"formulas.removeArrows", "Remove Arrows", AUDITING, NONE, has_doc, true, false, "{}"},
    {"formulas.showFormulas", "Show Formulas", AUDITING, "Ctrl+`", has_doc, true, true, "{on?}"},
    {"formulas.errorChecking", "Error Checking", AUDITING, NONE, has_doc, false, false,
     "{} \u2192 cells with errors"},
    {"formulas.evaluateFormula", "Evaluate Formula", AUDITING, NONE, has_doc, false, false,
     "{cell?, formula?} \u2192 steps"},
    {"formulas.evaluate", "Evaluate", {}, NONE, has_doc, false, false,
     R"~({formula: "=SUM(A1:A3)", cell?} )~"
     "\u2192"
     " value without changing the sheet"},
    {"formulas.calculateNow", "Calculate Now", CALCULATION, "F9", has_doc, true, false, "{}"},
    {"formulas.calculateSheet", "Calculate Sheet", CALCULATION, "Shift+F9", has_doc, true, false, "{}"},
    {"formulas.stopCalculation", "Stop Calculation", CALCULATION, NONE, has_doc, true, false,
     "{} \u2192 {stopped: titles, cellsLeft}: a recalculation still going on stops, even within a formula; its "
     "cells wait for F9 or the next edit (Escape while it runs)"},
    {"formulas.calculationOptions", "Calculation Options", CALCULATION, NONE, has_doc, true, true,
     "{mode?: automatic|automaticExceptTables|manual, iterative?: bool (Enable iterative calculation), "
     "maxIterations?: 1\u201332767 (100), maxChange?: number (0.001)} \u2192 the settings. File \u203a Options "
     "\u203a Formulas \u203a Calculation options; stored in the workbook."},
};
// The length is known at compile time although the strings and vectors are built at run time, so a
// row dropped or added by mistake stops the build.
static_assert(std::size(EXPECTED) == 18);

TEST(FormulasRows, EveryLandedRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::formulas::specs();
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            EXPECT_EQ(row.enabled, want.enabled) << row.id;
            EXPECT_EQ(row.journaled, want.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    // Guards the length as well as the contents, so a spec missing from or added to the end fails
    // even when the pairs before it agree.
    EXPECT_EQ(rows.size(), std::size(EXPECTED));
}

// Availability has to be decided before parameters are looked at: `formulas.deleteName` lists a
// required `name`, yet with an empty object it must still answer that no workbook is open.
TEST(FormulasRows, WithoutAWorkbookEveryRowButTheCatalogueIsUnavailable) {
    Session session;
    for (const cmd::CommandSpec& row : cmd::formulas::specs()) {
        // In the table above only `formulas.functions` carries `always`; it would not give the
        // refusal checked below.
        if (row.enabled == always) continue;
        auto result = session.execute(row.id, json::object());
        // Stops the test on a success, since the next line reads the error out of the result.
        ASSERT_FALSE(result) << row.id;
        EXPECT_EQ(result.error().message(),
                  "command `" + std::string(row.id) + "` is not available right now: no workbook open");
    }
}

TEST(FormulasRows, RemoveArrowsJournalsButNeverTouchesUndo) {
    Session session;
    session.docs.push_back(DocState::make(orlith_model::workbook::Workbook::make(), std::nullopt, "Book1"));
    // A real edit runs first, so the sizes taken next are a baseline after normal use and the
    // checks compare against them instead of against zero.
    ASSERT_TRUE(session.execute("cell.set", json{{"cell", "A1"}, {"input", "1"}}));
    const auto undo = session.docs[0].undo.size();
    const auto journal = session.journal.size();
    // The command takes no parameters; the unknown key `x` must not make it fail.
    auto result = session.execute("formulas.removeArrows", json{{"x", 1}});
    ASSERT_TRUE(result);
    // A default `json()` is null, which is different from an empty object `{}`.
    EXPECT_EQ(*result, json());
    // One new journal entry with an unchanged undo stack is what a row marked journaled but not
    // undoable promises.
    EXPECT_EQ(session.journal.size(), journal + 1);
    EXPECT_EQ(session.docs[0].undo.size(), undo);
    EXPECT_EQ(session.docs[0].redo.size(), 0u);
}

}  // namespace
