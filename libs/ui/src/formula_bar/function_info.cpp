/*
 * Looks up the engine's function list by name, hands out help text and names from it, and feeds
 * the names to the autocomplete of an open edit. Signature and description both go through
 * text_member, which finds the entry with function_info. Returned pointers, views and spans refer
 * to function-local statics, so they stay valid until program exit.
 */
#include "orlith_ui/formula_bar/function_info.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_ui/editor/function_candidates.h"

namespace orlith_ui::formula_bar {

namespace {

const std::vector<nlohmann::json>& list() {
    static const std::vector<nlohmann::json> LIST = orlith_engine::cmd::formulas::function_list();
    return LIST;
}

// An absent function, an absent key and a value that is not a string all give nullopt, so callers
// need only one check.
std::optional<std::string_view> text_member(std::string_view name, const char* key) {
    const nlohmann::json* info = function_info(name);
    if (info == nullptr) return std::nullopt;
    const auto member = info->find(key);
    if (member == info->end() || !member->is_string()) return std::nullopt;
    return std::string_view(member->get_ref<const std::string&>());
}

}  // namespace

const nlohmann::json* function_info(std::string_view name) {
    // Linear scan that ignores ASCII case; when names repeat, the first entry wins.
    for (const nlohmann::json& entry : list()) {
        const auto member = entry.find("name");
        if (member != entry.end() && member->is_string() &&
            orlith_core::utf8::eq_ignore_ascii_case(member->get_ref<const std::string&>(), name))
            return &entry;
    }
    return nullptr;
}

std::optional<std::string_view> function_signature(std::string_view name) { return text_member(name, "signature"); }

std::optional<std::string_view> function_description(std::string_view name) {
    return text_member(name, "description");
}

std::span<const std::string> function_names() {
    static const std::vector<std::string> NAMES = [] {
        std::vector<std::string> names;
        for (const nlohmann::json& entry : orlith_engine::cmd::formulas::function_list()) {
            const auto member = entry.find("name");
            // Entries without a string name are skipped, so positions here need not match those in
            // list().
            if (member != entry.end() && member->is_string()) names.push_back(member->get<std::string>());
        }
        return names;
    }();
    return NAMES;
}

void offer_functions(editor::EditState& edit, const orlith_model::workbook::Workbook* workbook) {
    // Outside formulas nothing is offered: spare spelling every name.
    if (!edit.is_formula()) {
        edit.update_autocomplete({});
        return;
    }
    edit.update_autocomplete(editor::function_candidates(function_names(), edit.locale, workbook, edit.sheet));
}

}  // namespace orlith_ui::formula_bar
