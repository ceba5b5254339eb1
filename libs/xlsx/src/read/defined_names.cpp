/*
 * Sorts the workbook's defined names by use. Ordinary names go into the book, print names become
 * settings of their sheet, and chart names are returned to the caller. apply_chart_names later
 * puts the formulas of those chart names into the chart series, so it needs the charts to be read
 * already.
 */
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/read/print_names.h"
#include "steps.h"

// Defined names: ordinary names, the print names of each sheet and the chart names.
namespace orlith_xlsx::read {

namespace utf8 = orlith_core::utf8;

// Needs the sheets to be in the book already, because `positions` maps a file sheet index to a
// model index. If file sheet 1 was skipped, localSheetId 2 may map to model sheet 1.
ChartNames read_defined_names(const xml::El& root, const Positions& positions, Workbook& book) {
    ChartNames chart_names;
    const xml::El* names = root.child("definedNames");
    if (names == nullptr) return chart_names;
    for (const xml::El& el : names->kids("definedName")) {
        const auto name = el.attr("name");
        if (!name) continue;
        // Stays empty for a name without localSheetId, which makes it workbook-wide.
        std::optional<std::size_t> scope;
        if (const auto local = el.attr_u32("localSheetId")) {
            // A name of a skipped or missing sheet goes with it.
            if (*local >= positions.size() || !positions[*local]) continue;
            scope = *positions[*local];
        }
        const std::string_view text = utf8::trim(el.text);
        const std::string lower = utf8::ascii_lowercase(*name);

        if (lower == "_xlnm._filterdatabase") continue;  // filters come from the sheet parts
        if (lower.starts_with("_xlchart.")) {
            // Stored in lower case with the formula already converted from its file form, ready to
            // be copied into a series.
            chart_names.emplace_back(lower, fmla::from_file(text));
        } else if (lower == "_xlnm.print_area" || lower == "_xlnm.print_titles") {
            orlith_model::sheet::Sheet* sheet = scope ? book.sheet_mut(*scope) : nullptr;
            // Print settings belong to a sheet, so a print name without a scope is dropped.
            if (sheet == nullptr) continue;
            if (lower == "_xlnm.print_area") {
                sheet->print.print_area = parse_print_area(text);
                // Cleared first so that a repeated name replaces the earlier areas. Further areas
                // are kept only if the first one parses.
                sheet->print.more_print_areas.clear();
                if (sheet->print.print_area) sheet->print.more_print_areas = parse_more_print_areas(text);
            } else {
                PrintTitles titles = parse_print_titles(text);
                sheet->print.title_rows = titles.rows;
                sheet->print.title_cols = titles.cols;
            }
        } else {
            book.names.push_back({
                .name = std::string(*name),
                .scope = scope,
                .formula = fmla::from_file(text),
                .comment = std::string(el.attr("comment").value_or("")),
                .hidden = el.attr_bool("hidden") == true,
            });
        }
    }
    return chart_names;
}

void apply_chart_names(const ChartNames& names, Workbook& book) {
    if (names.empty()) return;
    const auto replace = [&](std::string& text) {
        for (const auto& [name, formula] : names) {
            // The whole text must equal the name, ignoring ASCII case; a name inside a longer
            // formula is left alone. The first match wins and its formula is not looked up again.
            if (utf8::eq_ignore_ascii_case(text, name)) {
                text = formula;
                return;
            }
        }
    };
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        if (book.sheets[i]->charts.empty()) continue;
        for (auto& chart : book.sheet_mut(i)->charts) {
            for (auto& series : chart.series) {
                replace(series.values);
                if (series.categories) replace(*series.categories);
                if (series.name) replace(*series.name);
            }
        }
    }
}

}  // namespace orlith_xlsx::read
