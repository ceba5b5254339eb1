/*
 * Words report data as lines of text in a given language. lines() chooses the report by dialog
 * kind; the builders read members through text_of and count_of, look up the English pattern's
 * translation and fill in its placeholders. Absent members become an empty text or "0" there, so a
 * partial report still yields its lines. How many lines come out depends on the data and not on
 * the language, which callers can use to pair two translations line by line.
 */
#include "orlith_ui/dialogs/report_lines.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "i18n/fill.h"

namespace orlith_ui::dialogs::report_lines {

using nlohmann::json;

namespace {

// The report's texts are the engine's: a member that is missing or of another type reads as nothing.
std::string text_of(const json& object, const char* key) {
    // Anything but an object yields end(), so it reads the same as a missing member and is not
    // dereferenced.
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A number is printed as JSON writes it, so 12 gives "12"; the string "12" is not a number and
// gives "0".
std::string count_of(const json& object, const char* key) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_number() ? found->dump() : "0";
}

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Translation comes first because the pattern with its placeholder is the key to look up: "Tables:
// {n}" can be found, "Tables: 3" cannot. The values are views, often of temporaries that last
// until the end of the caller's statement, so they must be used here and not kept.
std::string worded(i18n::Language language, std::string_view english, Values values) {
    return i18n::fill(language.tr(english), values);
}

// The rows come out in the order given. When counted is null, as for an absent section, each row
// is still written, with 0.
void counts(std::vector<std::string>& out, const json& counted, i18n::Language language,
            std::initializer_list<std::pair<const char*, std::string_view>> rows) {
    for (const auto& [key, english] : rows)
        out.push_back(worded(language, english, {{"{n}", count_of(counted, key)}}));
}

std::vector<std::string> statistics(const json& data, i18n::Language language) {
    // The check with contains is needed because operator[] on a const json must not be given an
    // absent key. The result is a temporary copy, which the reference keeps alive to the end of
    // the function.
    const json& sheet = data.is_object() && data.contains("sheet") ? data["sheet"] : json();
    const json& book = data.is_object() && data.contains("workbook") ? data["workbook"] : json();
    const std::string end = text_of(sheet, "endOfSheet");
    std::vector<std::string> out{
        worded(language, "Current sheet: {name}", {{"{name}", text_of(sheet, "name")}}),
        worded(language, "End of sheet: {cell}", {{"{cell}", end.empty() ? language.tr("(none)") : end}})};
    counts(out, sheet, language,
           {{"cellsWithData", "Cells with data: {n}"},
            {"formulas", "Formulas: {n}"},
            {"tables", "Tables: {n}"},
            {"charts", "Charts: {n}"},
            {"comments", "Comments: {n}"}});
    out.emplace_back(language.tr("Entire workbook"));
    counts(out, book, language,
           {{"sheets", "Sheets: {n}"},
            {"cellsWithData", "Cells with data: {n}"},
            {"tables", "Tables: {n}"},
            {"charts", "Charts: {n}"},
            {"names", "Defined names: {n}"}});
    return out;
}

std::vector<std::string> accessibility(const json& data, i18n::Language language) {
    std::vector<std::string> out;
    // Data that is not an array is walked as an empty one and ends in the "No accessibility issues
    // found." line.
    for (const json& found : data.is_array() ? data : json::array()) {
        const std::string issue = text_of(found, "issue"), sheet = text_of(found, "sheet");
        // The issue is matched by its English text. A finding with issue "Merged cells", count 3
        // and sheet "Q1" reads "Merged cells: 3 ranges on Q1" in English; an issue with no pattern
        // here is translated as it stands, without its sheet.
        if (issue == "Missing alternative text")
            out.push_back(worded(language, "Missing alternative text: {object} on {sheet}",
                                 {{"{object}", text_of(found, "object")}, {"{sheet}", sheet}}));
        else if (issue == "Merged cells")
            out.push_back(worded(language, "Merged cells: {n} ranges on {sheet}",
                                 {{"{n}", count_of(found, "count")}, {"{sheet}", sheet}}));
        else if (issue == "Default sheet name")
            out.push_back(worded(language, "Default sheet name: {sheet}", {{"{sheet}", sheet}}));
        else
            out.emplace_back(language.tr(issue));
    }
    if (out.empty()) out.emplace_back(language.tr("No accessibility issues found."));
    return out;
}

std::vector<std::string> error_checking(const json& data, i18n::Language language) {
    std::vector<std::string> out;
    // An absent list comes back as null, and looping over a null json runs zero times, so the
    // loops below need no check of their own.
    const auto list = [&](const char* key) { return data.is_object() && data.contains(key) ? data[key] : json(); };
    for (const json& cell : list("circular"))
        if (cell.is_string())
            out.push_back(worded(language, "Circular reference: {cell}", {{"{cell}", cell.get_ref<const std::string&>()}}));
    for (const json& error : list("errors")) {
        // An error "#REF!" in cell B2 of Sheet1 reads "#REF! in Sheet1!B2" in English, followed by
        // the formula on an indented line of its own when there is one.
        const std::string at = text_of(error, "sheet") + "!" + text_of(error, "cell");
        out.push_back(worded(language, "{error} in {cell}", {{"{error}", text_of(error, "error")}, {"{cell}", at}}));
        if (const std::string formula = text_of(error, "formula"); !formula.empty()) out.push_back("    " + formula);
    }
    if (out.empty()) out.emplace_back(language.tr("No errors found."));
    return out;
}

// Takes the optional itself because absent data has a meaning here: the active cell holds no
// formula.
std::vector<std::string> evaluation(const std::optional<json>& data, i18n::Language language) {
    if (!data || !data->is_object()) return {std::string(language.tr("The active cell has no formula."))};
    std::vector<std::string> out{
        worded(language, "Formula: {formula}", {{"{formula}", text_of(*data, "formula")}}),
        worded(language, "Result: {value}", {{"{value}", value_text(data->value("result", json()), language)}})};
    // Without steps the report ends after the formula and the result, with no heading over an
    // empty list.
    const json steps = data->value("steps", json::array());
    if (!steps.is_array() || steps.empty()) return out;
    out.emplace_back(language.tr("Steps, innermost first:"));
    for (const json& step : steps)
        out.push_back("    " + text_of(step, "expression") + " = " + value_text(step.value("value", json()), language));
    return out;
}

}  // namespace

// Shows a value so that its type can be told: the text 3 appears as "3" in quotes, the number 3
// without them. An object is taken as an error and shows its "error" text.
std::string value_text(const json& value, i18n::Language language) {
    if (value.is_null()) return std::string(language.tr("(empty)"));
    if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
    if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
    if (value.is_object()) return text_of(value, "error");
    // An array is a list of rows, with commas between columns and semicolons between rows:
    // [[1,2],[3,"a"]] becomes {1,2;3,"a"}.
    if (value.is_array()) {
        std::string shown = "{";
        for (std::size_t r = 0; r < value.size(); ++r) {
            if (r > 0) shown += ';';
            for (std::size_t c = 0; c < value[r].size(); ++c) {
                if (c > 0) shown += ',';
                shown += value_text(value[r][c], language);
            }
        }
        return shown + "}";
    }
    if (value.is_number_float()) {
        char shown[32];
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. The longest
        // result, with sign, point and a three-digit exponent, is 22 characters and fits the
        // buffer. Integers do not come here; dump() below prints them in full.
        std::snprintf(shown, sizeof shown, "%.15g", value.get<double>());
        return shown;
    }
    return value.dump();
}

std::vector<std::string> lines(std::string_view kind, const std::optional<json>& data, i18n::Language language) {
    // Has to come before the check for absent data, which would otherwise answer with the general
    // failure line. At the end, a kind not named here is worded as error checking.
    if (kind == "evaluateFormula") return evaluation(data, language);
    if (!data) return {std::string(language.tr("The report could not be made."))};
    if (kind == "statistics") return statistics(*data, language);
    if (kind == "accessibility") return accessibility(*data, language);
    return error_checking(*data, language);
}

}  // namespace orlith_ui::dialogs::report_lines
