/*
 * Answers the function library commands, mostly by handing work to something else. Category
 * listings go back through the session as another command, and starting a formula is a request
 * queued for the user interface. The list of recent functions is not stored anywhere here: it is
 * worked out on each call by parsing the cell entries in the session's journal. None of these
 * commands edits a cell itself.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/input.h"
#include "orlith_formula/parser.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;

// Tested after a whole journal entry has been added, so it stops the search and does not cap the
// list. With 9 names found, an entry that calls three new functions gives 12.
constexpr std::size_t RECENT_ENOUGH = 10;

// The function names one cell entry called, in visiting order; none when it does not parse.
void add_calls(std::string_view input, std::vector<std::string>& names) {
    // The journal holds the input as it was given, so the leading equals sign is taken off before
    // parsing.
    const auto tree = orlith_formula::parser::parse_syntax(orlith_formula::input::without_equals(input));
    if (!tree) return;
    for (const std::string_view name : tree->functions())
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

// Runs the listing command by its id, so its result and its errors are returned unchanged.
CommandResult functions_in(Session& session, std::string_view category) {
    return session.execute("formulas.functions", {{"category", category}});
}

// Without a "category" the Statistical functions are listed.
CommandResult more_functions(Session& session, const json& params) {
    const auto category = str_param(params, "category");
    return functions_in(session, category ? *category : std::string_view("Statistical"));
}

CommandResult recently_used(Session& session, const json&) {
    std::vector<std::string> names;
    // The walk starts at the journal's end, so functions from later entries come first. A function
    // used again further back keeps its earlier place, since add_calls skips names already in the
    // list.
    for (auto entry = session.journal.rbegin(); entry != session.journal.rend(); ++entry) {
        // The first part of an entry is the command id, the second leads to its parameters.
        // Formulas entered through other commands are not counted.
        if (entry->first != "cell.set") continue;
        add_calls(str_param(*entry->second, "input").value_or(""), names);
        if (names.size() >= RECENT_ENOUGH) break;
    }
    // Gives an array of strings, which is empty when no entry called a function.
    return json(names);
}

// Queues an edit that starts with the function's name, such as "=SUM" for SUM. The name is not
// checked against the known functions, and the null result says nothing about what the user then
// enters.
CommandResult use_in_formula(Session& session, const json& params) {
    const auto name = str_param(params, "name");
    if (!name) return bad("formulas.useInFormula", "missing `name`");
    session.requests.emplace_back(UiRequest::BeginEdit{"=" + std::string(*name)});
    return json(nullptr);
}

CommandResult add_ins(Session&, const json&) {
    return json{{"addIns", json::array()}, {"hint", "Use orlith-cli mcp or Automate \u203a scripts"}};
}

}  // namespace orlith_engine::cmd::formulas
