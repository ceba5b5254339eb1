#include "orlith_engine/cmd/whatif.h"

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/whatif/scenarios.h"

namespace orlith_engine::cmd::whatif {

std::vector<CommandSpec> specs() {
    return {
        {.id = "data.goalSeek", .label = "Goal Seek\u2026", .menu = {"Data", "Forecast", "What-If Analysis"},
         .params = "{set: \"B5\" (formula cell), to: number, changing: \"B2\" (constant cell)} \u2192 {value, result, "
                   "iterations, converged}. Secant search with bisection once the answer is bracketed; stops within "
                   "Maximum Change (0.001) or after Maximum Iterations (100) from File \u203a Options \u203a "
                   "Formulas. Writes the found value into `changing`.",
         .enabled = has_doc, .run = goal_seek, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.scenarioManager", .label = "Scenario Manager\u2026",
         .menu = {"Data", "Forecast", "What-If Analysis"},
         .params = "{sheet?} \u2192 {scenarios: [{name, sheet, changing, values, comment}]} (scenarios of the active "
                   "sheet; `sheet: \"*\"` lists all)",
         .enabled = has_doc, .run = scenario_list, .journaled = false, .undoable = false},
        {.id = "data.scenarioAdd", .label = "Add Scenario",
         .params = "{name, changing: \"B2:B4\" or \"B2,B4\" (\u226432 cells, active sheet), values?: [..] (default: "
                   "the cells' current values), comment?, replace?: bool}",
         .enabled = has_doc, .run = scenario_add, .journaled = true, .undoable = true},
        {.id = "data.scenarioShow", .label = "Show Scenario",
         .params = "{name} writes the scenario's values into its changing cells",
         .enabled = has_doc, .run = scenario_show, .journaled = true, .undoable = true},
        {.id = "data.scenarioDelete", .label = "Delete Scenario", .params = "{name}",
         .enabled = has_doc, .run = scenario_delete, .journaled = true, .undoable = true},
        {.id = "data.scenarioSummary", .label = "Scenario Summary",
         .params = "{resultCells?: \"B10\" or \"B10:B12,D4\"} inserts a \"Scenario Summary\" sheet: changing cells and "
                   "result cells for the current values and each scenario",
         .enabled = has_doc, .run = scenario_summary, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.dataTable", .label = "Data Table\u2026", .menu = {"Data", "Forecast", "What-If Analysis"},
         .params = "{range: \"D2:E10\", rowInput?: \"B1\", columnInput?: \"B2\"} one-variable (values down the first "
                   "column with columnInput, or across the top row with rowInput; formulas in the other edge) or "
                   "two-variable (formula in the top-left corner). Computes every result by substitution and writes "
                   "static values (a snapshot, not a live {=TABLE()}); \u2264100,000 cells.",
         .enabled = has_doc, .run = data_table, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.advancedFilter", .label = "Advanced\u2026", .menu = {"Data", "Sort & Filter"},
         .params = "{range? (list with headers; default current region), criteria: \"H1:I3\" (header row of field "
                   "names; rows OR'ed, columns AND'ed; \">100\", \"=abc\", \"a*\", \"<>\"; blank-headed formula "
                   "cells are computed criteria for the first data row), copyTo?: \"K1\" (else filter in place by "
                   "hiding rows), unique?: bool}",
         .enabled = has_doc, .run = advanced_filter, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.consolidate", .label = "Consolidate\u2026", .menu = {"Data", "Data Tools"},
         .params = "{sources: [\"Sheet2!A1:C10\", ..], destination?: \"A1\" (default active cell), function?: "
                   "sum|count|countNums|average|max|min|product, topRow?: bool, leftColumn?: bool (consolidate by "
                   "labels; else by position)}",
         .enabled = has_doc, .run = consolidate, .journaled = true, .undoable = true, .reads = Reads::Values},
    };
}

}  // namespace orlith_engine::cmd::whatif
