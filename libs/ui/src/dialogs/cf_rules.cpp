/*
 * Builds the rows of the New Formatting Rule form and opens it with its starting values.
 * rule_fields gives the rows one rule type needs, and new_rule_fields puts the rule type picker
 * above them. Each row names the key its answer is stored under, so rows can be swapped when the
 * type changes while the values stay in the dialog.
 */
#include "orlith_ui/dialogs/cf_rules.h"

#include <utility>

namespace orlith_ui::dialogs::cf_rules {

using nlohmann::json;

namespace {

// The first text of each pair is the stored value and the second is the label shown; the starting
// "preset" must be one of the first texts.
const std::vector<field::Option> FORMATS = {
    {"lightRedFillDarkRedText", "Light Red Fill with Dark Red Text"},
    {"yellowFillDarkYellowText", "Yellow Fill with Dark Yellow Text"},
    {"greenFillDarkGreenText", "Green Fill with Dark Green Text"},
    {"lightRedFill", "Light Red Fill"},
    {"redText", "Red Text"},
    {"redBorder", "Red Border"},
};

const std::vector<field::Option> PERIODS = {
    {"yesterday", "Yesterday"},
    {"today", "Today"},
    {"tomorrow", "Tomorrow"},
    {"last7Days", "In the last 7 days"},
    {"lastWeek", "Last week"},
    {"thisWeek", "This week"},
    {"nextWeek", "Next week"},
    {"lastMonth", "Last month"},
    {"thisMonth", "This month"},
    {"nextMonth", "Next month"},
};

// rule_fields tests these stored values by name. A type added here without a branch there gets the
// formula row.
const std::vector<field::Option> RULE_TYPES = {
    {"cellIs", "Cell value"},
    {"containsText", "Specific text"},
    {"timePeriod", "Dates occurring"},
    {"aboveAverage", "Above or below average"},
    {"duplicate", "Duplicate values"},
    {"unique", "Unique values"},
    {"expression", "Use a formula"},
};

const std::vector<field::Option> COMPARISONS = {
    {"greater", "greater than"},
    {"less", "less than"},
    {"between", "between"},
    {"notBetween", "not between"},
    {"equal", "equal to"},
    {"notEqual", "not equal to"},
    {"greaterOrEqual", "greater than or equal to"},
    {"lessOrEqual", "less than or equal to"},
};

}  // namespace

// The comparison matters for "cellIs" alone; the other types ignore op.
std::vector<Field> rule_fields(std::string_view type, std::string_view op) {
    std::vector<Field> fields;
    if (type == "cellIs") {
        fields.emplace_back(field::Text{"value", "Format cells that are (value):"});
        // A range needs two bounds: "between" gives the rows value, value2 and preset, while
        // "greater" gives value and preset.
        if (op == "between" || op == "notBetween") fields.emplace_back(field::Text{"value2", "and:"});
    } else if (type == "containsText") {
        fields.emplace_back(field::Text{"text", "Format cells that contain the text:"});
    } else if (type == "timePeriod") {
        fields.emplace_back(field::Choice{PERIODS, "period", "Format cells that contain a date occurring:"});
    } else if (type == "aboveAverage") {
        fields.emplace_back(field::Check{"below", "Below the average"});
    } else if (type != "duplicate" && type != "unique") {
        // This is the fallback, reached by "expression" but also by an empty or unknown type.
        // "duplicate" and "unique" add no row of their own, since they need no further input.
        fields.emplace_back(field::Text{"formula", "Format values where this formula is true:"});
    }
    // The format picker closes the list for every rule type.
    fields.emplace_back(field::Choice{FORMATS, "preset", "with"});
    return fields;
}

std::vector<Field> new_rule_fields(std::string_view type, std::string_view op) {
    std::vector<Field> fields;
    fields.emplace_back(field::Choice{RULE_TYPES, "type", "Select a Rule Type:"});
    // The comparison picker sits between the rule type and the value rows, so "cellIs" with
    // "between" gives five rows: type, operator, value, value2 and preset.
    if (type == "cellIs") fields.emplace_back(field::Choice{COMPARISONS, "operator", "Format only cells with a value"});
    for (Field& field : rule_fields(type, op)) fields.push_back(std::move(field));
    return fields;
}

// The app and the argument are not used, so the dialog opens in the same state each time.
std::optional<Dialog> open_new_rule(SheetApp&, const json&) {
    // The first frame rebuilds the rows from the values.
    Dialog dialog = Dialog::form(
        "newFormattingRule", "New Formatting Rule", "home.conditionalFormat", new_rule_fields("cellIs", "greater"),
        {{"operator", "greater"}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", "cellIs"}});
    return dialog;
}

}  // namespace orlith_ui::dialogs::cf_rules
