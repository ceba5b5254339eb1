#include <string>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_model/doc/scenarios.h"
#include "orlith_xlsx/sheet_read/scenarios.h"
#include "pass.h"

// A sheet's scenarios, taken into the workbook's own list once every sheet is read.
namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::scenarios::Scenario;

constexpr std::string_view SCENARIO_KEPT_ATTRS[] = {"locked", "hidden", "user"};

// A value that reads as a number is one; any other text stays text.
nlohmann::json input_value(const xml::El& input) {
    if (const auto number = input.attr_f64("val")) return *number;
    return std::string(input.attr("val").value_or(""));
}

// None when a changing cell is not one plain cell.
std::optional<Scenario> read_scenario(const xml::El& el, const std::string& sheet) {
    Scenario scenario{.name = std::string(el.attr("name").value_or("")),
                      .sheet = sheet,
                      .changing = {},
                      .values = {},
                      .comment = std::string(el.attr("comment").value_or(""))};
    for (const xml::El& input : el.kids("inputCells")) {
        const auto cell = orlith_core::addr::parse_a1_prefix(orlith_core::utf8::trim(input.attr("r").value_or("")));
        if (!cell || !cell->rest.empty()) return std::nullopt;
        if (!scenario.changing.empty()) scenario.changing += ',';
        scenario.changing += orlith_core::addr::CellRef{cell->row, cell->col}.a1();
        scenario.values.push_back(input_value(input));
    }
    for (const xml::Attr& a : el.attrs) {
        for (const std::string_view kept : SCENARIO_KEPT_ATTRS) {
            if (a.name == kept) scenario.kept.emplace_back(a.name, a.value);
        }
    }
    return scenario;
}

}  // namespace

void read_scenarios(Pass& pass, const xml::El& el) { pass.ctx.scenario_lists.emplace_back(pass.sheet.name, el); }

void add_scenarios(read::Ctx& ctx, std::vector<orlith_model::workbook::DefinedName>& names) {
    if (ctx.scenario_lists.empty()) return;
    auto list = orlith_model::scenarios::load_scenarios(names);
    bool skipped = false;
    for (const auto& [sheet, el] : ctx.scenario_lists) {
        for (const xml::El& scenario : el.kids("scenario")) {
            if (auto read = read_scenario(scenario, sheet)) {
                list.push_back(std::move(*read));
            } else {
                skipped = true;
            }
        }
    }
    if (skipped) ctx.report.warn("some scenarios name changing cells that are not single cells; they were dropped");
    orlith_model::scenarios::store_scenarios(names, list);
}

}  // namespace orlith_xlsx::sheet_read
