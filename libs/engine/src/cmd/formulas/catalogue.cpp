/*
 * Serves the list of worksheet functions and starts a formula from one of them. build_list merges
 * the function registry with the evaluator's special forms into sorted JSON entries, function_list
 * keeps that result for the life of the process, and list_functions filters it per call.
 * insert_function doesn't consult the list; it only queues a request for the user interface.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_calc/eval/special_forms.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_functions/registry.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;

json entry(std::string_view name, std::string_view category, std::string_view signature,
           std::string_view description) {
    return {{"name", name}, {"category", category}, {"signature", signature}, {"description", description}};
}

std::vector<json> build_list() {
    const auto registered = orlith_functions::registry().specs();
    const auto special_forms = orlith_calc::eval::special_forms();
    std::vector<json> list;
    list.reserve(registered.size() + special_forms.size());
    std::unordered_set<std::string_view> names;
    for (const orlith_functions::FnSpec& spec : registered) {
        list.push_back(entry(spec.name, orlith_functions::category_name(spec.category), spec.syntax, spec.description));
        names.insert(spec.name);
    }
    // Registered functions went in first, so when a special form has the same name, `insert`
    // reports it as present and the registry's entry stays.
    for (const orlith_calc::eval::SpecialForm& form : special_forms)
        if (names.insert(form.name).second)
            list.push_back(entry(form.name, form.category, form.syntax, form.description));
    // std::string compares bytes as unsigned chars, so "FORECAST" sorts before "FORECAST.ETS".
    std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) {
        // `get_ref` compares the stored strings in place; a `get` would copy two strings per
        // comparison.
        return a["name"].get_ref<const std::string&>() < b["name"].get_ref<const std::string&>();
    });
    return list;
}

std::optional<std::string> lowered_param(const json& params, std::string_view key) {
    const auto text = str_param(params, key);
    if (!text) return std::nullopt;
    return orlith_core::utf8::ascii_lowercase(*text);
}

// `key` must be present and hold a string: indexing a const object by a missing key is undefined
// in nlohmann::json, and `get_ref` throws on another type. Entries made by `entry` have all four
// keys.
const std::string& text_of(const json& entry, const char* key) { return entry[key].get_ref<const std::string&>(); }

}  // namespace

const std::vector<json>& function_list() {
    // The registry never changes while the process runs, so one build answers every call.
    static const std::vector<json> LIST = build_list();
    // The first call pays for the build, and C++ makes the initialization of a local static safe
    // between threads. Callers share this one list by const reference.
    return LIST;
}

CommandResult list_functions(Session&, const json& params) {
    const std::optional<std::string> category = lowered_param(params, "category");
    const std::optional<std::string> search = lowered_param(params, "search");
    json out = json::array();
    for (const json& item : function_list()) {
        // The category must match in full, while the search text may occur anywhere in the name or
        // description; given both, an item has to pass both. Letter case is ignored for ASCII
        // only.
        if (category && orlith_core::utf8::ascii_lowercase(text_of(item, "category")) != *category) continue;
        if (search && orlith_core::utf8::ascii_lowercase(text_of(item, "name")).find(*search) == std::string::npos &&
            orlith_core::utf8::ascii_lowercase(text_of(item, "description")).find(*search) == std::string::npos)
            continue;
        out.push_back(item);
    }
    return out;
}

CommandResult insert_function(Session& session, const json& params) {
    // "vlookup" opens the editor on "=VLOOKUP(", left unclosed so that the arguments can be typed;
    // without a name the dialog opens.
    if (const auto name = str_param(params, "name"))
        session.requests.emplace_back(UiRequest::BeginEdit{"=" + orlith_core::utf8::ascii_uppercase(*name) + "("});
    else
        session.requests.emplace_back(UiRequest::OpenDialog{"insertFunction", json::object()});
    return json();
}

}  // namespace orlith_engine::cmd::formulas
