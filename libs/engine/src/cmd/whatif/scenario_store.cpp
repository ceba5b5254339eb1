/*
 * Puts a scenario list into the workbook's names through the model's store function, and turns a
 * single scenario into the JSON record that the add, show and list commands return.
 */
#include <string>

#include "orlith_engine/cmd/whatif/scenarios.h"

namespace orlith_engine::cmd::whatif {

void store_scenarios(orlith_model::workbook::Workbook& wb, const std::vector<Scenario>& list) {
    orlith_model::scenarios::store_scenarios(wb.names, list);
}

nlohmann::json scenario_json(const Scenario& scenario) {
    return nlohmann::json{{"changing", scenario.changing},
                          {"comment", scenario.comment},
                          {"name", scenario.name},
                          {"sheet", scenario.sheet},
                          {"values", scenario.values}};
}

}  // namespace orlith_engine::cmd::whatif
