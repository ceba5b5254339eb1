#include "workbook_part.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/sheet_write/scenarios_xml.h"
#include "orlith_xlsx/write/abs_range.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::write {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

// The names that stand for sheet settings: filter range, print area and print titles.
void builtin_names(std::string& out, const orlith_model::workbook::Workbook& book,
                   const std::vector<std::size_t>& positions) {
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const auto& sheet = *book.sheets[i];
        const std::string q = orlith_formula::printer::quote_sheet(sheet.name);
        const std::string local = std::to_string(positions[i]);
        // Other programs find a sheet's filter through this name.
        if (const auto filter = sheet_write::sheet_filter_range(sheet)) {
            out += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + local + "\" hidden=\"1\">" +
                   xml::esc(q + "!" + abs_range(*filter)) + "</definedName>";
        }
        if (const auto& area = sheet.print.print_area) {
            std::string ranges = q + "!" + abs_range(*area);
            for (const RangeRef& more : sheet.print.more_print_areas) ranges += "," + q + "!" + abs_range(more);
            out += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + local + "\">" + xml::esc(ranges) +
                   "</definedName>";
        }
        std::string titles;
        if (const auto& cols = sheet.print.title_cols) {
            const auto [lo, hi] = std::minmax(cols->first, cols->second);
            titles = q + "!" + abs_range(RangeRef{CellRef{0, lo}, CellRef{MAX_ROW, hi}});
        }
        if (const auto& rows = sheet.print.title_rows) {
            const auto [lo, hi] = std::minmax(rows->first, rows->second);
            if (!titles.empty()) titles += ',';
            titles += q + "!" + abs_range(RangeRef{CellRef{lo, 0}, CellRef{hi, MAX_COL}});
        }
        if (!titles.empty()) {
            out += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" + local + "\">" + xml::esc(titles) +
                   "</definedName>";
        }
    }
}

}  // namespace

std::string defined_names(const orlith_model::workbook::Workbook& book, const std::vector<std::string>& chart_formulas,
                          const std::vector<std::size_t>& positions) {
    std::string out;
    std::set<std::pair<std::string, std::optional<std::uint64_t>>> seen;
    for (const auto& name : sheet_write::names_to_write(book)) {
        if (name.name.empty()) continue;
        if (!seen.emplace(orlith_core::utf8::ascii_lowercase(name.name), name.scope).second) continue;
        if (name.scope && *name.scope >= book.sheets.size()) continue;
        out += "<definedName name=\"" + xml::esc_attr(name.name) + "\"";
        if (name.scope) out += " localSheetId=\"" + std::to_string(positions[*name.scope]) + "\"";
        if (name.hidden) out += " hidden=\"1\"";
        if (!name.comment.empty()) out += " comment=\"" + xml::esc_attr(name.comment) + "\"";
        out += ">" + xml::esc(fmla::text_to_file(name.formula)) + "</definedName>";
    }
    for (std::size_t k = 0; k < chart_formulas.size(); ++k) {
        out += "<definedName name=\"_xlchart.v1." + std::to_string(k) + "\" hidden=\"1\">" +
               xml::esc(fmla::text_to_file(chart_formulas[k])) + "</definedName>";
    }
    builtin_names(out, book, positions);
    return out;
}

std::string calc_pr(const orlith_model::workbook::CalcSettings& calc, bool full_calc_on_load) {
    using orlith_model::workbook::CalcMode;
    std::string out = "<calcPr calcId=\"191029\"";
    if (calc.mode == CalcMode::AutomaticExceptTables) out += " calcMode=\"autoNoTable\"";
    if (calc.mode == CalcMode::Manual) out += " calcMode=\"manual\"";
    if (calc.iterative) out += " iterate=\"1\"";
    if (calc.iterative || calc.max_iterations != 100) {
        out += " iterateCount=\"" + std::to_string(calc.max_iterations) + "\"";
    }
    if (calc.iterative || calc.max_change != 0.001) out += " iterateDelta=\"" + xml::num(calc.max_change) + "\"";
    if (calc.precision_as_displayed) out += " fullPrecision=\"0\"";
    if (full_calc_on_load) out += " fullCalcOnLoad=\"1\"";
    out += "/>";
    return out;
}

}  // namespace orlith_xlsx::write
