#include "orlith_engine/cmd/formulas.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "orlith_calc/eval/special_forms.h"
#include "orlith_engine/cmd/availability.h"
#include "orlith_functions/registry.h"

namespace orlith_engine::cmd::formulas {

namespace {

nlohmann::json entry(std::string_view name, std::string_view category, std::string_view signature,
                     std::string_view description) {
    return {{"name", name}, {"category", category}, {"signature", signature}, {"description", description}};
}

// The engine keeps no tracing arrows, so there is nothing to clear; the run is still journaled.
CommandResult remove_arrows(Session&, const nlohmann::json&) { return nlohmann::json(); }

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        {.id = "formulas.defineName", .label = "Define Name\u2026", .menu = {"Formulas", "Defined Names"},
         .params = R"~({name, refersTo?: "=Sheet1!$A$1:$A$10" (default: the selection), scope?: "Workbook"|sheet name, comment?, oldName?, oldScope?} (oldName: edit that name (Name Manager )~"
                   "\u203a"
                   R"~( Edit); a new name also renames it in formulas))~",
         .enabled = has_doc, .run = define_name, .journaled = true, .undoable = true},
        {.id = "formulas.deleteName", .label = "Delete Name",
         .params = R"~({name, scope?: "Workbook"|sheet name (default: every scope)})~", .enabled = has_doc,
         .run = delete_name, .journaled = true, .undoable = true},
        {.id = "formulas.nameManager", .label = "Name Manager", .menu = {"Formulas", "Defined Names"},
         .shortcut = "Cmd+F3", .params = "{} \u2192 names with values", .enabled = has_doc, .run = name_manager},
        {.id = "formulas.createFromSelection", .label = "Create from Selection", .menu = {"Formulas", "Defined Names"},
         .shortcut = "Cmd+Shift+F3",
         .params = "{range?, top?: true, left?: false, bottom?: false, right?: false, replace?: false (existing names "
                   "are kept and listed in `skipped`)}",
         .enabled = has_doc, .run = create_from_selection, .journaled = true, .undoable = true},
        {.id = "formulas.removeArrows", .label = "Remove Arrows", .menu = {"Formulas", "Formula Auditing"},
         .params = "{}", .enabled = has_doc, .run = remove_arrows, .journaled = true},
    };
}

std::vector<nlohmann::json> function_list() {
    const auto registered = orlith_functions::registry().specs();
    std::vector<nlohmann::json> list;
    const auto special_forms = orlith_calc::eval::special_forms();
    list.reserve(registered.size() + special_forms.size());
    std::unordered_set<std::string_view> names;
    for (const orlith_functions::FnSpec& spec : registered) {
        list.push_back(entry(spec.name, orlith_functions::category_name(spec.category), spec.syntax, spec.description));
        names.insert(spec.name);
    }
    for (const orlith_calc::eval::SpecialForm& form : special_forms)
        if (names.insert(form.name).second)
            list.push_back(entry(form.name, form.category, form.syntax, form.description));
    // std::string compares bytes as unsigned chars, so "FORECAST" sorts before "FORECAST.ETS".
    std::stable_sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["name"].get_ref<const std::string&>() < b["name"].get_ref<const std::string&>();
    });
    return list;
}

}  // namespace orlith_engine::cmd::formulas
