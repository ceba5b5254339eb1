#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_model/sheet/names.h"

// Scenarios: named sets of values for changing cells of one sheet. The list
// lives in the workbook as one hidden name, so it is saved, undone and redone
// with the document.
namespace orlith_model::scenarios {

struct Scenario {
    std::string name;
    std::string sheet;  // the sheet's name when the scenario was added
    std::string changing;  // relative A1 cells joined by ",", such as "B2,B4"
    std::vector<nlohmann::json> values;  // one per changing cell, any JSON values
    std::string comment;
    // Settings a file gave the scenario that nothing here uses (its lock, hiding
    // and author), by attribute name, kept for the next save.
    std::vector<std::pair<std::string, std::string>> kept{};
};

// The hidden workbook-level name holding the list.
inline constexpr std::string_view SCENARIO_NAME = "_vq_scenarios";
inline constexpr std::string_view SCENARIO_NAME_COMMENT = "Plenara Zarara Scenario Manager data";

// The name holds the list.
bool is_scenario_name(const workbook::DefinedName& name);

// JSON text as a formula of text literals joined by "&", each holding at most
// 250 characters (code points) of it, quotes doubled.
std::string pack_text(std::string_view text);
// The characters of a formula's text literals, in order; anything outside a
// literal is skipped, and a literal still open at the end counts as closed.
std::string unpack_text(std::string_view formula);

// Replaces the stored list (every workbook-level name equal to SCENARIO_NAME,
// ASCII case ignored, goes); an empty list leaves no name.
void store_scenarios(std::vector<workbook::DefinedName>& names, const std::vector<Scenario>& list);
// The list of the first workbook-level scenario name; empty when there is
// none or its text does not read as a whole.
std::vector<Scenario> load_scenarios(const std::vector<workbook::DefinedName>& names);

}  // namespace orlith_model::scenarios
