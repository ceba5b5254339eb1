#pragma once

// The formula texts a conditional-format rule holds, for walks that rewrite them.

#include <optional>
#include <string>
#include <variant>

#include "orlith_model/features/cf_rule.h"

namespace orlith_engine::cmd::texts {

// Calls `change` on each formula text of the rule (CellIs bounds, the
// Expression formula, Formula thresholds of scales, bars and icon sets);
// gives whether any call reported a change.
template <typename Change>
bool change_rule_texts(orlith_model::features::CfRule& rule, Change&& change) {
    using orlith_model::features::CfRule;
    using orlith_model::features::CfValueKind;
    bool changed = false;
    const auto text = [&](std::string& formula) { changed |= change(formula); };
    const auto threshold = [&](CfValueKind& kind) {
        if (auto* formula = std::get_if<CfValueKind::Formula>(&kind)) text(formula->text);
    };
    if (auto* cell_is = std::get_if<CfRule::CellIs>(&rule)) {
        text(cell_is->a);
        if (cell_is->b) text(*cell_is->b);
    } else if (auto* expression = std::get_if<CfRule::Expression>(&rule)) {
        text(expression->formula);
    } else if (auto* scale = std::get_if<CfRule::ColorScale>(&rule)) {
        for (auto& stop : scale->stops) threshold(stop.first);
    } else if (auto* bar = std::get_if<CfRule::DataBar>(&rule)) {
        threshold(bar->min);
        threshold(bar->max);
    } else if (auto* icons = std::get_if<CfRule::IconSet>(&rule)) {
        for (CfValueKind& kind : icons->thresholds) threshold(kind);
    }
    return changed;
}

}  // namespace orlith_engine::cmd::texts
