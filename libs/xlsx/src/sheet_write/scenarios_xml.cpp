#include "orlith_xlsx/sheet_write/scenarios_xml.h"

#include <algorithm>
#include <string_view>

#include "orlith_core/utf8.h"
#include "orlith_model/doc/scenarios.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::sheet_write {
namespace {

using orlith_model::scenarios::Scenario;

// Only names a scenario element may hold are written back.
constexpr std::string_view SCENARIO_WRITTEN_ATTRS[] = {"locked", "hidden", "user"};

bool on_sheet(const Scenario& scenario, const orlith_model::sheet::Sheet& sheet) {
    return orlith_core::utf8::eq_ignore_ascii_case(scenario.sheet, sheet.name);
}

bool placed(const Scenario& scenario, const orlith_model::workbook::Workbook& book) {
    return std::any_of(book.sheets.begin(), book.sheets.end(),
                       [&](const auto& sheet) { return on_sheet(scenario, *sheet); });
}

std::string value_text(const nlohmann::json& value) {
    if (value.is_number()) return xml::num(value.get<double>());
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
    if (value.is_null()) return "";
    return value.dump();
}

std::string scenario_xml(const Scenario& scenario) {
    std::vector<std::string_view> cells;
    for (std::string_view rest = scenario.changing; !rest.empty();) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        cells.push_back(rest.substr(0, comma));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    std::string out = "<scenario name=\"" + xml::esc_attr(scenario.name) + "\"";
    for (const auto& [name, value] : scenario.kept) {
        if (std::find(std::begin(SCENARIO_WRITTEN_ATTRS), std::end(SCENARIO_WRITTEN_ATTRS), name) !=
            std::end(SCENARIO_WRITTEN_ATTRS))
            out += " " + name + "=\"" + xml::esc_attr(value) + "\"";
    }
    out += " count=\"" + std::to_string(cells.size()) + "\"";
    if (!scenario.comment.empty()) out += " comment=\"" + xml::esc_attr(scenario.comment) + "\"";
    out += ">";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string value = i < scenario.values.size() ? value_text(scenario.values[i]) : "";
        out += "<inputCells r=\"" + xml::esc_attr(cells[i]) + "\" val=\"" + xml::esc_attr(value) + "\"/>";
    }
    return out + "</scenario>";
}

}  // namespace

void scenarios_xml(std::string& out, const orlith_model::workbook::Workbook& book,
                   const orlith_model::sheet::Sheet& sheet) {
    std::string body;
    for (const Scenario& scenario : orlith_model::scenarios::load_scenarios(book.names)) {
        // A sheet of the same name earlier in the book takes it.
        const auto first = std::find_if(book.sheets.begin(), book.sheets.end(),
                                        [&](const auto& s) { return on_sheet(scenario, *s); });
        if (first != book.sheets.end() && &**first == &sheet) body += scenario_xml(scenario);
    }
    if (!body.empty()) out += "<scenarios>" + body + "</scenarios>";
}

std::vector<orlith_model::workbook::DefinedName> names_to_write(const orlith_model::workbook::Workbook& book) {
    std::vector<orlith_model::workbook::DefinedName> names = book.names;
    auto list = orlith_model::scenarios::load_scenarios(names);
    if (list.empty()) return names;
    std::erase_if(list, [&](const Scenario& s) { return placed(s, book); });
    orlith_model::scenarios::store_scenarios(names, list);
    return names;
}

}  // namespace orlith_xlsx::sheet_write
