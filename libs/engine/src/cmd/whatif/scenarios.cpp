/*
 * Adds, shows, deletes and lists named sets of cell values kept with the workbook. Each command
 * loads the stored list; adding and deleting change that copy and write it back whole in one
 * transaction, while showing writes a scenario's values into its cells. A scenario is identified
 * by name and sheet together, ignoring ASCII case, so different sheets may use the same name. Its
 * cells are stored as text without a sheet, and its values pair with them by position.
 */
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/scenarios.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::workbook::Workbook;

constexpr std::size_t MAX_NAME_CHARS = 255;
// Containers a stored value may open: the list, the record and "values" take
// three of the levels the list's reader accepts, and a deeper value would make
// the whole list unreadable.
constexpr std::size_t MAX_VALUE_NESTING = 100;

std::string_view active_sheet_name(const Workbook& wb) {
    // The view points into the workbook's own sheet name, so it must not be kept across an edit.
    // It is empty when there is no active sheet.
    const auto* sheet = wb.sheet(wb.active_sheet);
    return sheet ? std::string_view(sheet->name) : std::string_view();
}

bool nests_deeper(const json& value, std::size_t levels) {
    // True when more than `levels` containers are open inside one another: `[[1]]` is too deep for
    // 1 but fits 2. Plain values never count, and the descent stops at the limit, however deep the
    // input goes.
    if (!value.is_structured()) return false;
    if (levels == 0) return true;
    return std::any_of(value.begin(), value.end(),
                       [&](const json& member) { return nests_deeper(member, levels - 1); });
}

const json* array_param(const json& params, std::string_view key) {
    // Anything other than an array counts as not given. The pointer refers into `params` and is
    // valid only as long as that is.
    if (!params.is_object()) return nullptr;
    const auto found = params.find(key);
    return found != params.end() && found->is_array() ? &*found : nullptr;
}

orlith_core::Result<void, EngineError> store_list(Session& session, const std::vector<Scenario>& list) {
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        // Callers must pass the complete list, including the scenarios they did not touch.
        store_scenarios(ctx.wb, list);
        return {};
    });
}

// The scenario "data.scenarioAdd" describes, before the list is consulted.
orlith_core::Result<Scenario, EngineError> described(const Workbook& wb, const json& params) {
    constexpr std::string_view ID = "data.scenarioAdd";
    const auto given = str_param(params, "name");
    // Trimming comes first, so a name made only of spaces is reported as missing.
    const std::string_view name = given ? orlith_core::utf8::trim(*given) : std::string_view();
    if (name.empty()) return bad(ID, "missing `name`");
    if (orlith_core::utf8::count_chars(name) > MAX_NAME_CHARS)
        return bad(ID, "the name is too long (" + std::to_string(MAX_NAME_CHARS) + " characters max)");
    const auto changing = str_param(params, "changing");
    if (!changing) return bad(ID, "missing `changing`");
    const auto cells = cell_list(wb, *changing, ID, MAX_CHANGING_CELLS);
    if (!cells) return cells.error();
    if (cells->cells.empty()) return bad(ID, "no changing cells");
    const auto* sheet = wb.sheet(cells->sheet);
    if (!sheet) return bad(ID, "the active sheet does not exist");

    Scenario scenario{.name = std::string(name), .sheet = sheet->name, .changing = {}, .values = {}, .comment = {}};
    // Cells are joined as plain addresses, such as `B1,B2`, and the sheet's name is kept in its
    // own field. Showing the scenario later parses this text again.
    for (const auto& cell : cells->cells) {
        if (!scenario.changing.empty()) scenario.changing += ',';
        scenario.changing += cell.a1();
    }
    if (const json* values = array_param(params, "values")) {
        // Values are matched to cells by position, so two values for three cells are refused here
        // instead of leaving one cell without a value.
        if (values->size() != cells->cells.size())
            return bad(ID, std::to_string(values->size()) + " values for " + std::to_string(cells->cells.size()) +
                               " changing cells");
        // The extra level is for the `values` array itself, which leaves each value the full
        // allowance.
        if (nests_deeper(*values, MAX_VALUE_NESTING + 1))
            return bad(ID, "`values` nest too deeply (at most " + std::to_string(MAX_VALUE_NESTING) + " levels)");
        scenario.values.assign(values->begin(), values->end());
    } else {
        // Without a list of values, the scenario captures what the cells hold now.
        scenario.values.reserve(cells->cells.size());
        for (const auto& cell : cells->cells) scenario.values.push_back(value_json(sheet->value(cell.row, cell.col)));
    }
    if (const auto comment = str_param(params, "comment")) scenario.comment = std::string(*comment);
    return scenario;
}

}  // namespace

orlith_core::Result<FoundScenario, EngineError> find_scenario(const Workbook& wb, const json& params,
                                                              std::string_view command) {
    const auto name = str_param(params, "name");
    if (!name) return bad(command, "missing `name`");
    // The loaded list is returned along with the index, so a caller can erase an entry and store
    // the rest without loading again.
    FoundScenario found{load_scenarios(wb.names), 0};
    const std::string_view active = active_sheet_name(wb);
    const auto named = [&](const Scenario& s) { return eq_ignore_ascii_case(s.name, *name); };
    // The active sheet has priority. If "Best" exists on Sheet1 and Sheet2 and Sheet2 is active,
    // its own is chosen; only when the active sheet has none does the first match from any sheet
    // count.
    auto at = std::find_if(found.list.begin(), found.list.end(),
                           [&](const Scenario& s) { return named(s) && eq_ignore_ascii_case(s.sheet, active); });
    if (at == found.list.end()) at = std::find_if(found.list.begin(), found.list.end(), named);
    if (at == found.list.end()) return bad(command, "no scenario named " + backquoted(*name));
    found.index = static_cast<std::size_t>(at - found.list.begin());
    return found;
}

CommandResult scenario_add(Session& session, const json& params) {
    constexpr std::string_view ID = "data.scenarioAdd";
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    auto scenario = described(wb, params);
    if (!scenario) return scenario.error();

    std::vector<Scenario> list = load_scenarios(wb.names);
    const auto same = std::find_if(list.begin(), list.end(), [&](const Scenario& s) {
        return eq_ignore_ascii_case(s.name, scenario->name) && eq_ignore_ascii_case(s.sheet, scenario->sheet);
    });
    if (same != list.end()) {
        // A missing `replace` is treated like false, so overwriting has to be asked for. The
        // replacement keeps its position in the list, and the limit on the number of scenarios
        // applies only when one is appended.
        if (bool_param(params, "replace") != true)
            return EngineError(
                EngineError::Message{"A scenario named '" + scenario->name + "' already exists on this sheet."});
        *same = *scenario;
    } else {
        if (list.size() >= MAX_SCENARIOS) return bad(ID, "too many scenarios");
        list.push_back(*scenario);
    }
    if (auto done = store_list(session, list); !done) return done.error();
    return scenario_json(*scenario);
}

CommandResult scenario_show(Session& session, const json& params) {
    constexpr std::string_view ID = "data.scenarioShow";
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    const auto found = find_scenario(wb, params, ID);
    if (!found) return found.error();
    // Refers into the loaded copy held by `found`, not into the document, so it stays usable
    // during and after the edit.
    const Scenario& scenario = found->list[found->index];
    // The scenario holds its sheet by name, which may no longer match any sheet. The index found
    // here decides where values go, whichever sheet is active.
    const auto sheet = wb.sheet_index(scenario.sheet);
    if (!sheet) return bad(ID, "the scenario's sheet " + backquoted(scenario.sheet) + " no longer exists");
    const auto cells = cell_list(wb, scenario.changing, ID, MAX_CHANGING_CELLS);
    if (!cells) return cells.error();

    // Ends at the shorter of the two lists, so a cell without a value is left alone.
    const std::size_t count = std::min(cells->cells.size(), scenario.values.size());
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        for (std::size_t k = 0; k < count; ++k) {
            const auto at = cells->cells[k];
            auto made = edit::input_to_cell(edit::json_to_input(scenario.values[k]), *sheet, at.row, at.col, ctx.wb);
            if (!made) return made.error();
            auto target = ctx.sheet_mut(*sheet);
            if (!target) return target.error();
            // No cell means the value was blank. The existing cell is then removed, so that its
            // old contents do not survive.
            if (made->has_value())
                target.value()->set_cell(at.row, at.col, std::move(**made));
            else
                target.value()->remove_cell(at.row, at.col);
            ctx.changed.emplace_back(*sheet, at);
        }
        return {};
    });
    if (!done) return done.error();
    return scenario_json(scenario);
}

CommandResult scenario_delete(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    auto found = find_scenario(*doc.value()->wb, params, "data.scenarioDelete");
    if (!found) return found.error();
    std::vector<Scenario>& list = found->list;
    // Copied before the erase, which destroys this entry or moves another into its place. The
    // reply therefore carries the stored spelling, not the one the caller typed.
    const std::string name = list[found->index].name;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(found->index));
    if (auto done = store_list(session, list); !done) return done.error();
    return json{{"deleted", name}};
}

CommandResult scenario_list(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    const auto given = str_param(params, "sheet");
    // Without `sheet` only the active sheet's scenarios are listed; `*` lists those of every
    // sheet.
    const std::string_view filter = given ? *given : active_sheet_name(wb);
    // Starts as an array so that no matches give an empty list and not null.
    json listed = json::array();
    for (const Scenario& scenario : load_scenarios(wb.names))
        if (filter == "*" || eq_ignore_ascii_case(scenario.sheet, filter)) listed.push_back(scenario_json(scenario));
    return json{{"scenarios", std::move(listed)}};
}

}  // namespace orlith_engine::cmd::whatif
