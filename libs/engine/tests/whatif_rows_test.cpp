/*
 * Holds the expected table of what-if commands and compares it, in order, with the rows
 * `cmd::whatif::specs()` returns, then checks that those commands are refused while no workbook is
 * open. `expect_rows_in_order` does the shared comparison and the callback adds shortcut,
 * availability and logging. The table may list more commands than `specs()` returns, so the number
 * of rows is checked only from below.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/session.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using nlohmann::json;
using orlith_engine::Session;

// `EXPECTED` fills the fields by position, so a new field belongs at the end or needs a change in
// each row.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    bool logged;  // journaled and undoable alike
    std::string_view params;
};

// Has to be defined before `EXPECTED`, whose rows copy it during initialisation; within one source
// file that runs from top to bottom.
const std::vector<std::string_view> WHAT_IF = {"Data", "Forecast", "What-If Analysis"};

// The whole what-if family in table order; the rows land with their handlers.
const Row EXPECTED[] = {
    {"data.goalSeek", "Goal Seek\u2026", WHAT_IF, true,
     "{set: \"B5\" (formula cell), to: number, changing: \"B2\" (constant cell)} \u2192 {value, result, iterations, "
     "converged}. Secant search with bisection once the answer is bracketed; stops within Maximum Change (0.001) or "
     "after Maximum Iterations (100) from File \u203a Options \u203a Formulas. Writes the found value into "
     "`changing`."},
    {"data.scenarioManager", "Scenario Manager\u2026", WHAT_IF, false,
     "{sheet?} \u2192 {scenarios: [{name, sheet, changing, values, comment}]} (scenarios of the active sheet; "
     "`sheet: \"*\"` lists all)"},
    {"data.scenarioAdd", "Add Scenario", {}, true,
     "{name, changing: \"B2:B4\" or \"B2,B4\" (\u226432 cells, active sheet), values?: [..] (default: the cells' "
     "current values), comment?, replace?: bool}"},
    {"data.scenarioShow", "Show Scenario", {}, true, "{name} writes the scenario's values into its changing cells"},
    {"data.scenarioDelete", "Delete Scenario", {}, true, "{name}"},
    {"data.scenarioSummary", "Scenario Summary", {}, true,
     "{resultCells?: \"B10\" or \"B10:B12,D4\"} inserts a \"Scenario Summary\" sheet: changing cells and result "
     "cells for the current values and each scenario"},
    {"data.dataTable", "Data Table\u2026", WHAT_IF, true,
     "{range: \"D2:E10\", rowInput?: \"B1\", columnInput?: \"B2\"} one-variable (values down the first column with "
     "columnInput, or across the top row with rowInput; formulas in the other edge) or two-variable (formula in the "
     "top-left corner). Computes every result by substitution and writes static values (a snapshot, not a live "
     "{=TABLE()}); \u2264100,000 cells."},
    {"data.advancedFilter", "Advanced\u2026", {"Data", "Sort & Filter"}, true,
     "{range? (list with headers; default current region), criteria: \"H1:I3\" (header row of field names; rows "
     "OR'ed, columns AND'ed; \">100\", \"=abc\", \"a*\", \"<>\"; blank-headed formula cells are computed criteria "
     "for the first data row), copyTo?: \"K1\" (else filter in place by hiding rows), unique?: bool}"},
    {"data.consolidate", "Consolidate\u2026", {"Data", "Data Tools"}, true,
     "{sources: [\"Sheet2!A1:C10\", ..], destination?: \"A1\" (default active cell), function?: "
     "sum|count|countNums|average|max|min|product, topRow?: bool, leftColumn?: bool (consolidate by labels; else by "
     "position)}"},
};
// Keeps the size of the table deliberate: adding or dropping a row without changing this number
// stops the build.
static_assert(std::size(EXPECTED) == 9);

TEST(WhatIfRows, EveryLandedRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::whatif::specs();
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            EXPECT_EQ(row.shortcut, std::nullopt) << row.id;
            EXPECT_EQ(row.enabled, cmd::has_doc) << row.id;
            // One flag covers both properties, so a command that is journaled but cannot be
            // undone, or the reverse, fails one of these two lines. `data.scenarioManager` is the
            // only row with the flag off, and its parameter text describes a listing and no
            // change.
            EXPECT_EQ(row.journaled, want.logged) << row.id;
            EXPECT_EQ(row.undoable, want.logged) << row.id;
        });
    // Without a lower bound, an empty `specs()` could leave the callback with nothing to check.
    // Two is a minimum and not the size of the family, which the table puts at nine.
    EXPECT_GE(rows.size(), 2u);
}

TEST(WhatIfRows, WithoutADocumentEveryRowIsUnavailable) {
    // A new session has no document, which is the whole setup here.
    Session session;
    for (const cmd::CommandSpec& row : cmd::whatif::specs()) {
        // The empty object leaves out parameters that commands such as `data.goalSeek` require.
        // The reply must still be about the workbook, so availability is checked before parameters
        // are read.
        const auto result = session.execute(row.id, json::object());
        // Has to be an assertion that ends the test: the next line reads `error()`, which is there
        // only when the command failed.
        ASSERT_FALSE(result) << row.id;
        EXPECT_EQ(result.error().message(), "command `" + std::string(row.id) + "` is not available right now: no "
                                            "workbook open")
            << row.id;
    }
}

}  // namespace
