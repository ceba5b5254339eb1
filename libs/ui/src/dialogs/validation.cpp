#include "orlith_ui/dialogs/validation.h"

#include <algorithm>
#include <utility>

#include "orlith_core/case_map.h"
#include "orlith_core/json/value.h"
#include "orlith_core/utf8.h"
#include "orlith_model/doc/validation.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

constexpr std::string_view BOUNDED_KINDS[] = {"whole", "decimal", "textLength", "date", "time"};

bool bounded(std::string_view kind) { return std::ranges::find(BOUNDED_KINDS, kind) != std::end(BOUNDED_KINDS); }

bool two_bounds(std::string_view op) { return op == "between" || op == "notBetween"; }

struct BoundLabels {
    std::string_view first, second, lower, upper, single;
};

BoundLabels bound_labels(std::string_view kind) {
    if (kind == "date") return {"Start date:", "End date:", "Start date:", "End date:", "Date:"};
    if (kind == "time") return {"Start time:", "End time:", "Start time:", "End time:", "Time:"};
    return {"Minimum:", "Maximum:", "Minimum:", "Maximum:", "Value:"};
}

std::string_view first_bound_label(std::string_view kind, std::string_view op) {
    const BoundLabels labels = bound_labels(kind);
    if (two_bounds(op)) return labels.first;
    if (op == "greater" || op == "greaterOrEqual") return labels.lower;
    if (op == "less" || op == "lessOrEqual") return labels.upper;
    return labels.single;
}

void bound_fields(std::vector<Field>& fields, std::string_view kind, std::string_view op) {
    fields.emplace_back(field::Choice{{{"between", "between"},
                                       {"notBetween", "not between"},
                                       {"equal", "equal to"},
                                       {"notEqual", "not equal to"},
                                       {"greater", "greater than"},
                                       {"less", "less than"},
                                       {"greaterOrEqual", "greater than or equal to"},
                                       {"lessOrEqual", "less than or equal to"}},
                                      "operator",
                                      "Data"});
    fields.emplace_back(field::Text{"formula1", first_bound_label(kind, op)});
    if (two_bounds(op)) fields.emplace_back(field::Text{"formula2", bound_labels(kind).second});
    fields.emplace_back(field::Check{"ignoreBlank", "Ignore blank"});
}

std::string_view text_or(const json& values, const char* key, std::string_view otherwise) {
    if (!values.is_object()) return otherwise;
    const auto found = values.find(key);
    return found != values.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                        : otherwise;
}

template <typename E>
std::string enum_option(E value) {
    json name;
    if (!orlith_core::json::to_value(value, name)) return "";
    return option_name(name);
}

bool holds(const orlith_core::addr::RangeRef& range, orlith_core::addr::CellRef cell) {
    return std::min(range.start.row, range.end.row) <= cell.row && cell.row <= std::max(range.start.row, range.end.row) &&
           std::min(range.start.col, range.end.col) <= cell.col && cell.col <= std::max(range.start.col, range.end.col);
}

const orlith_model::features::Validation* covering_rule(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return nullptr;
    const auto index = doc->wb->active_sheet_index();
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    if (sheet == nullptr) return nullptr;
    const auto cell = doc->sel.active;
    for (const auto& rule : sheet->validations)
        if (std::ranges::any_of(rule.ranges, [&](const auto& range) { return holds(range, cell); })) return &rule;
    return nullptr;
}

}  // namespace

std::string option_name(const json& name) {
    if (!name.is_string()) return "";
    const std::string& text = name.get_ref<const std::string&>();
    if (text.empty()) return "";
    const std::size_t first = orlith_core::utf8::first_chars(text, 1).size();
    return orlith_core::case_map::lower(std::string_view(text).substr(0, first)) + text.substr(first);
}

json validation_defaults(const SheetApp& app) {
    json values = {{"dropdown", true}, {"errorStyle", "stop"}, {"ignoreBlank", true}, {"operator", "between"},
                   {"type", "list"}};
    const auto* rule = covering_rule(app);
    if (rule == nullptr) return values;
    values["type"] = enum_option(rule->kind);
    values["operator"] = enum_option(rule->op);
    values["errorStyle"] = enum_option(rule->error_style);
    values["formula1"] = rule->f1;
    if (rule->f2) values["formula2"] = *rule->f2;
    values["ignoreBlank"] = rule->allow_blank;
    values["dropdown"] = rule->in_cell_dropdown;
    values["inputTitle"] = rule->input_title;
    values["inputMessage"] = rule->input_message;
    values["errorTitle"] = rule->error_title;
    values["errorMessage"] = rule->error_message;
    return values;
}

std::vector<Field> data_validation_fields(std::string_view kind, std::string_view op) {
    std::vector<Field> fields;
    fields.reserve(9);
    fields.emplace_back(field::Choice{{{"any", "Any value"},
                                       {"whole", "Whole number"},
                                       {"decimal", "Decimal"},
                                       {"list", "List"},
                                       {"date", "Date"},
                                       {"time", "Time"},
                                       {"textLength", "Text length"},
                                       {"custom", "Custom"}},
                                      "type",
                                      "Allow"});
    if (kind == "list") {
        fields.emplace_back(field::Text{"formula1", "Source:"});
        fields.emplace_back(field::Check{"ignoreBlank", "Ignore blank"});
        fields.emplace_back(field::Check{"dropdown", "In-cell dropdown"});
    } else if (kind == "custom") {
        fields.emplace_back(field::Text{"formula1", "Formula:"});
        fields.emplace_back(field::Check{"ignoreBlank", "Ignore blank"});
    } else if (bounded(kind)) {
        bound_fields(fields, kind, op);
    }
    fields.emplace_back(field::Text{"inputMessage", "Input message:"});
    fields.emplace_back(
        field::Choice{{{"stop", "Stop"}, {"warning", "Warning"}, {"information", "Information"}}, "errorStyle",
                      "Error style"});
    fields.emplace_back(field::Text{"errorMessage", "Error message:"});
    return fields;
}

std::string_view validation_kind(const json& values) { return text_or(values, "type", "any"); }

std::string_view validation_operator(const json& values) { return text_or(values, "operator", "between"); }

void validation_params(json& params) {
    // Copies: erasing keys would leave views into the object dangling.
    const std::string kind(validation_kind(params));
    const std::string op(validation_operator(params));
    const bool no_comparison = kind == "any" || kind == "list" || kind == "custom";
    if (!two_bounds(op) || no_comparison) params.erase("formula2");
    if (no_comparison) params.erase("operator");
    if (kind == "any") params.erase("formula1");
    if (kind != "list") params.erase("dropdown");
}

namespace validation {

std::optional<Dialog> open(SheetApp& app, const json&) {
    // The first frame rebuilds the rows from the values.
    return Dialog::form("dataValidation", "Data Validation", "data.validation",
                        data_validation_fields("any", "between"), validation_defaults(app));
}

}  // namespace validation

}  // namespace orlith_ui::dialogs
