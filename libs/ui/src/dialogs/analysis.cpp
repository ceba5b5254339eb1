/*
 * Holds the state logic of the Data Analysis and Goal Seek dialogs, without drawing. A dialog's
 * entries live in one JSON object: stage derives from it whether to show the tool list, a tool's
 * form or the overwrite question, and other functions move between these by editing its keys. A
 * picked tool becomes a form through confirm_pick, which replaces the whole object with
 * toolpak_defaults. Goal Seek turns its texts into command parameters and then reports the outcome
 * to the app.
 */
#include "orlith_ui/dialogs/analysis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_ui/clean_error.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"
#include "i18n/fill.h"
#include "i18n/widget_text.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace analysis {

namespace {

using field::Check;
using field::Choice;
using field::Text;

// The first text of each field is its key in the dialog's values; a key that toolpak_defaults also
// fills must be renamed in both places.
const Text RANGE{"range", "Input Range:"};
const Text RANGE1{"range1", "Variable 1 Range:"};
const Text RANGE2{"range2", "Variable 2 Range:"};
const Text ALPHA{"alpha", "Alpha:"};
const Text DIFFERENCE{"hypothesizedDifference", "Hypothesized Mean Difference:"};
const Check LABELS{"labels", "Labels in first row"};
const Check STANDARD_ERRORS{"standardErrors", "Standard Errors"};

Choice grouped_by() { return Choice{{{"columns", "Columns"}, {"rows", "Rows"}}, "groupedBy", "Grouped By:"}; }

// The order here is the order of the tool list; ids must be unique, as find_tool returns the first
// match.
std::vector<Tool> tool_table() {
    const std::vector<Field> matrix = {RANGE, grouped_by(), LABELS};
    const std::vector<Field> two_sample = {RANGE1, RANGE2, DIFFERENCE, LABELS, ALPHA};
    return {
        {"anovaSingle", "Anova: Single Factor", {RANGE, grouped_by(), LABELS, ALPHA}},
        {"correlation", "Correlation", matrix},
        {"covariance", "Covariance", matrix},
        {"descriptive",
         "Descriptive Statistics",
         {RANGE, grouped_by(), LABELS, Check{"summary", "Summary statistics"},
          Text{"confidence", "Confidence Level for Mean (%), blank for none:"},
          Text{"kthLargest", "Kth Largest (blank for none):"}, Text{"kthSmallest", "Kth Smallest (blank for none):"}}},
        {"exponentialSmoothing",
         "Exponential Smoothing",
         {RANGE, LABELS, Text{"damping", "Damping factor:"}, STANDARD_ERRORS}},
        {"fTest", "F-Test Two-Sample for Variances", {RANGE1, RANGE2, LABELS, ALPHA}},
        {"histogram",
         "Histogram",
         {RANGE, Text{"bins", "Bin Range (blank for automatic bins):"}, LABELS,
          Check{"pareto", "Pareto (sorted histogram)"}, Check{"cumulative", "Cumulative Percentage"}}},
        {"movingAverage", "Moving Average", {RANGE, LABELS, Text{"interval", "Interval:"}, STANDARD_ERRORS}},
        {"rankPercentile", "Rank and Percentile", matrix},
        {"regression",
         "Regression",
         {Text{"inputY", "Input Y Range:"}, Text{"inputX", "Input X Range:"}, LABELS,
          Check{"constantZero", "Constant is Zero"}, Text{"confidence", "Confidence Level (%):"},
          Check{"residuals", "Residuals"}, Check{"standardizedResiduals", "Standardized Residuals"},
          Check{"normalProbability", "Normal Probability"}}},
        {"tTestPaired", "t-Test: Paired Two Sample for Means", two_sample},
        {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances", two_sample},
        {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances", two_sample},
    };
}

bool is_true(const json& values, std::string_view key) {
    const auto found = values.find(key);
    // Only a JSON true counts; the string "true" or the number 1 does not.
    return found != values.end() && *found == true;
}

}  // namespace

// Missing and non-string values both read as empty: a stored number 3 gives an empty text, the
// string "3" gives 3.
std::string value_text(const json& values, std::string_view key) {
    const auto found = values.find(key);
    return found != values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::span<const Tool> tools() {
    // Built on the first call and kept until exit, so the pointers find_tool hands out stay valid.
    static const std::vector<Tool> table = tool_table();
    return table;
}

const Tool* find_tool(const json& id) {
    if (!id.is_string()) return nullptr;
    const auto all = tools();
    const auto found = std::ranges::find(all, id.get_ref<const std::string&>(), &Tool::id);
    return found != all.end() ? &*found : nullptr;
}

Stage stage(const json& values) {
    // The question outranks the form: with both "askOverwrite" and a known tool set it shows
    // first, and erasing the flag brings the form back.
    if (is_true(values, "askOverwrite")) return Stage::Question;
    const auto tool = values.find("tool");
    return tool != values.end() && find_tool(*tool) != nullptr ? Stage::Form : Stage::List;
}

bool confirm_pick(json& values, std::string_view selection) {
    const auto pick = values.find("pick");
    if (pick == values.end()) return false;
    const Tool* tool = find_tool(*pick);
    if (tool == nullptr) return false;
    // tool points into the static table, not into values, so its id survives the overwrite. The
    // pick disappears with the old object.
    values = toolpak_defaults(selection, tool->id);
    return true;
}

// Both answers erase the question and keep the form's entries; only this one adds "overwrite".
void overwrite_replace(json& values) {
    values.erase("askOverwrite");
    values["overwrite"] = true;
}

void overwrite_cancel(json& values) { values.erase("askOverwrite"); }

void output_edit(json& values, std::string_view option, std::string text) {
    values[std::string(option == "range" ? "output" : "newSheet")] = std::move(text);
    values["outputTo"] = option;
}

bool output_chosen(const json& values, std::string_view option) {
    const auto found = values.find("outputTo");
    const bool text = found != values.end() && found->is_string();
    if (option == "range") return text && *found == "range";
    // New sheet is the fallback when "outputTo" is missing or not a string; testing text first
    // also keeps an end iterator from being read.
    return !text || *found == "newSheet";
}

json goal_seek_params(const json& values) {
    const std::string to = value_text(values, "to");
    const double number = number_from_text(to).value_or(0.0);
    // JSON has no infinity or NaN, so such a target is sent as null.
    return {{"changing", value_text(values, "changing")},
            {"set", value_text(values, "set")},
            {"to", std::isfinite(number) ? json(number) : json(nullptr)}};
}

void goal_seek_outcome(SheetApp& app, const orlith_core::Result<json>& outcome) {
    if (!outcome) {
        app.message = Message{"Goal Seek", clean_error(outcome.error())};
        return;
    }
    const json& result = outcome.value();
    const auto value = result.is_object() ? result.find("value") : result.end();
    // dump gives JSON text, so a string would show with its quotes; a missing value shows as null.
    const std::string shown = result.is_object() && value != result.end() ? value->dump() : "null";
    app.toast = Toast{i18n::fill(i18n::shown("Goal Seeking found a solution: {value}"), "{value}", shown), now_ms()};
}

}  // namespace analysis

json toolpak_defaults(std::string_view selection, std::string_view tool) {
    const std::string chosen(selection);
    const bool regression = tool == "regression";
    // One object serves all tools, so it also holds keys the chosen one has no field for: "fTest"
    // gets an "interval" of 3. Only regression copies the selection into "inputY" and starts with
    // a confidence of 95.
    return {
        {"tool", tool},
        {"range", chosen},
        {"inputY", regression ? chosen : std::string()},
        {"inputX", ""},
        {"range1", chosen},
        {"range2", ""},
        {"bins", ""},
        {"groupedBy", "columns"},
        {"labels", false},
        {"summary", true},
        {"confidence", regression ? "95" : ""},
        {"kthLargest", ""},
        {"kthSmallest", ""},
        {"interval", "3"},
        {"damping", "0.3"},
        {"alpha", "0.05"},
        {"hypothesizedDifference", "0"},
        {"outputTo", "newSheet"},
        {"output", ""},
        {"newSheet", ""},
    };
}

std::optional<Dialog> open_analysis_toolpak(SheetApp& app, const json& argument) {
    // When these values carry a known pick, the dialog opens on that tool's form; otherwise
    // confirm_pick leaves them as they are.
    json values = defaults::toolpak_pick(argument);
    (void)analysis::confirm_pick(values, defaults::selection_text(app.session));
    Dialog dialog = Dialog::custom("analysisToolPak", "Data Analysis", values);
    dialog.command = "data.analysisToolPak";
    return dialog;
}

std::optional<Dialog> open_goal_seek(SheetApp& app, const json&) {
    return Dialog::custom("goalSeek", "Goal Seek",
                          {{"changing", ""}, {"set", defaults::active_cell_text(app.session)}, {"to", "0"}});
}

}  // namespace orlith_ui::dialogs
