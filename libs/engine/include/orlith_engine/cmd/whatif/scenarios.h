#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/error.h"
#include "orlith_model/doc/scenarios.h"
#include "orlith_model/sheet/workbook.h"

// Scenarios: named sets of values for changing cells of one sheet. The list
// lives in the workbook as one hidden name, so it is saved, undone and redone
// with the document; every command loads it afresh.
namespace orlith_engine::cmd::whatif {

using orlith_model::scenarios::Scenario;
using orlith_model::scenarios::SCENARIO_NAME;
using orlith_model::scenarios::SCENARIO_NAME_COMMENT;
using orlith_model::scenarios::load_scenarios;
using orlith_model::scenarios::pack_text;
using orlith_model::scenarios::unpack_text;

// The most scenarios "data.scenarioAdd" lets a workbook hold, all sheets together.
inline constexpr std::size_t MAX_SCENARIOS = 1000;
// The most changing cells a scenario names.
inline constexpr std::size_t MAX_CHANGING_CELLS = 32;

// Replaces the workbook's stored list (every workbook-level name equal to
// SCENARIO_NAME, ASCII case ignored, goes); an empty list leaves no name.
void store_scenarios(orlith_model::workbook::Workbook& wb, const std::vector<Scenario>& list);

// A scenario as commands report it: the five fields under their keys, the values unchanged.
nlohmann::json scenario_json(const Scenario& scenario);

struct FoundScenario {
    std::vector<Scenario> list;
    std::size_t index = 0;
};
// The scenario named by "name" (exactly as passed, ASCII case ignored): the
// first on the active sheet, else the first on any sheet.
orlith_core::Result<FoundScenario, EngineError> find_scenario(const orlith_model::workbook::Workbook& wb,
                                                              const nlohmann::json& params,
                                                              std::string_view command);

// "data.scenarioAdd": adds a scenario, or replaces one of the same name and sheet.
CommandResult scenario_add(Session& session, const nlohmann::json& params);
// "data.scenarioShow": types the scenario's values into its changing cells.
CommandResult scenario_show(Session& session, const nlohmann::json& params);
// "data.scenarioDelete": removes a scenario from the list.
CommandResult scenario_delete(Session& session, const nlohmann::json& params);
// "data.scenarioManager": the scenarios of one sheet, or of all with "*".
CommandResult scenario_list(Session& session, const nlohmann::json& params);
// "data.scenarioSummary": a new sheet setting each scenario's values and
// results beside the current ones.
CommandResult scenario_summary(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::whatif
