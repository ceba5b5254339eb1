/*
 * Sets or clears the validation rule of a range. Parameters become a Validation through small
 * readers that fall back to a default on a missing or unknown word. The command then changes the
 * sheet's rule list in one transaction. Without a type, and unless it is clearing, it asks the
 * user interface for the dialog and changes nothing.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/comparison_names.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/input.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_model::features::CfOperator;
using orlith_model::features::ErrorStyle;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;

// The names must match exactly, case included. Any other word gives Any, a kind that
// RuleCheck::refuses lets every entry through for.
ValidationKind kind_of(std::string_view type) {
    constexpr std::pair<std::string_view, ValidationKind> KINDS[] = {
        {"whole", ValidationKind::Whole}, {"decimal", ValidationKind::Decimal},
        {"list", ValidationKind::List},   {"date", ValidationKind::Date},
        {"time", ValidationKind::Time},   {"textLength", ValidationKind::TextLength},
        {"custom", ValidationKind::Custom},
    };
    for (const auto& [name, kind] : KINDS)
        if (name == type) return kind;
    return ValidationKind::Any;
}

// Between is the fallback for a missing or unknown operator. It needs "formula2" as well: without
// a second bound compare_op fails and the entry is refused.
CfOperator operator_of(std::optional<std::string_view> given) {
    const auto named = given ? comparison_named(*given) : std::nullopt;
    return named.value_or(CfOperator::Between);
}

ErrorStyle error_style_of(std::optional<std::string_view> given) {
    if (given == "information") return ErrorStyle::Information;
    if (given == "warning") return ErrorStyle::Warning;
    return ErrorStyle::Stop;
}

// A rule formula is stored without its leading "=" signs.
std::string formula_param(std::string_view text) {
    return std::string(orlith_formula::input::without_equals(text));
}

std::string text_param(const json& params, std::string_view key) {
    return std::string(str_param(params, key).value_or(""));
}

// Missing switches count as on. The ranges come in by value because the caller still needs its own
// list to clear the older rules.
Validation new_rule(const json& params, std::vector<orlith_core::addr::RangeRef> ranges, std::string_view type) {
    Validation rule;
    rule.ranges = std::move(ranges);
    rule.kind = kind_of(type);
    rule.op = operator_of(str_param(params, "operator"));
    rule.f1 = formula_param(str_param(params, "formula1").value_or(""));
    // f2 stays unset when it isn't given, unlike f1, which becomes an empty text. RuleCheck sees
    // from this whether there is a second formula to prepare.
    if (const auto f2 = str_param(params, "formula2")) rule.f2 = formula_param(*f2);
    rule.allow_blank = bool_param(params, "ignoreBlank").value_or(true);
    rule.in_cell_dropdown = bool_param(params, "dropdown").value_or(true);
    rule.input_title = text_param(params, "inputTitle");
    rule.input_message = text_param(params, "inputMessage");
    rule.show_input = true;
    rule.error_title = text_param(params, "errorTitle");
    rule.error_message = text_param(params, "errorMessage");
    rule.error_style = error_style_of(str_param(params, "errorStyle"));
    // Must be set for the rule to have any effect on entries, as RuleCheck::refuses passes
    // everything when it is off.
    rule.show_error = true;
    return rule;
}

}  // namespace

CommandResult validation(Session& session, const json& params) {
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();

    std::optional<Validation> added;
    // A missing "clear" and an explicit false are treated alike. When it is true, `added` stays
    // empty and the transaction just removes.
    if (bool_param(params, "clear") != true) {
        const auto type = str_param(params, "type");
        if (!type) {
            session.requests.emplace_back(UiRequest::OpenDialog{"dataValidation", json::object()});
            return json();
        }
        added = new_rule(params, *ranges, *type);
    }
    // A new rule first takes its cells from the older ones, so rules never overlap.
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*sheet_index);
        if (!sheet) return sheet.error();
        // The removal has to come before the push, or the new rule would lose the cells it was
        // just given.
        remove_validation_cells((*sheet)->validations, *ranges);
        if (added) (*sheet)->validations.push_back(std::move(*added));
        return json();
    });
}

}  // namespace orlith_engine::cmd::data
