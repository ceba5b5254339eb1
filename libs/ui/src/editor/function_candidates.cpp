/*
 * Spells function names for the suggestion list in the formula language in use, keeping their
 * order and number. Without a workbook the canonical names are offered as they are.
 */
#include "orlith_ui/editor/function_candidates.h"

namespace orlith_ui::editor {

std::vector<std::string> function_candidates(std::span<const std::string> canonical_names,
                                             orlith_formula::input::FormulaLocale locale,
                                             const orlith_model::workbook::Workbook* workbook, std::size_t sheet) {
    std::vector<std::string> offered;
    offered.reserve(canonical_names.size());
    for (const std::string& name : canonical_names) {
        if (!workbook) {
            offered.push_back(name);
            continue;
        }
        const std::string_view spelled = locale.function_name(name);
        // A localized spelling that the workbook already has as a name or a table gives way to the
        // canonical one.
        const bool taken = workbook->name(spelled, sheet) || workbook->table(spelled);
        offered.emplace_back(taken ? std::string_view(name) : spelled);
    }
    return offered;
}

}  // namespace orlith_ui::editor
