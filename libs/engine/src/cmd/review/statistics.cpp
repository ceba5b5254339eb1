/*
 * Counts what the active sheet and the whole workbook hold, and lists accessibility issues sheet
 * by sheet. Both commands only read the document.
 */
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/review.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::review {

namespace {

using nlohmann::json;
using orlith_model::sheet::Sheet;

// Values and formulas are counted apart: a cell with a formula and a non-empty value adds one to
// each count, and a cell that is only formatted adds to neither.
json sheet_counts(const Sheet& sheet) {
    std::uint64_t with_data = 0;
    std::uint64_t formulas = 0;
    for (const auto& entry : sheet.cells.iter()) {
        if (!entry.cell.value.is_empty()) ++with_data;
        if (entry.cell.formula) ++formulas;
    }
    // A sheet with no used range reports "endOfSheet" as null.
    const auto used = sheet.used_range();
    return json{
        {"cellsWithData", with_data},
        {"charts", sheet.charts.size()},
        {"comments", sheet.comments->size()},
        {"endOfSheet", used ? json(used->end.a1()) : json(nullptr)},
        {"formulas", formulas},
        {"name", sheet.name},
        {"tables", sheet.tables.size()},
    };
}

// Adds up container sizes over all the sheets, without looking at each cell as sheet_counts does.
json workbook_counts(const orlith_model::workbook::Workbook& wb) {
    std::uint64_t stored = 0;
    std::uint64_t charts = 0;
    std::uint64_t tables = 0;
    for (const auto& sheet : wb.sheets) {
        stored += sheet->cells.len();
        charts += sheet->charts.size();
        tables += sheet->tables.size();
    }
    return json{{"cellsWithData", stored}, {"charts", charts}, {"names", wb.names.size()},
                {"sheets", wb.sheets.size()}, {"tables", tables}};
}

// Sheets named as a new workbook names them: "Sheet" and more, case kept.
bool has_default_name(const Sheet& sheet) { return sheet.name.size() >= 5 && sheet.name.starts_with("Sheet"); }

}  // namespace

CommandResult stats(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    // The workbook may have no active sheet; stopping here keeps the dereferences below valid.
    const auto active = wb.active_sheet_index();
    if (!active) return EngineError(EngineError::NoWorkbook{});
    return json{{"sheet", sheet_counts(*wb.sheet(*active))}, {"workbook", workbook_counts(wb)}};
}

// Each sheet yields its pictures first, then its merges, then its name. A workbook with nothing to
// report gives an empty array.
CommandResult accessibility(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    json issues = json::array();
    for (const auto& sheet : (*doc)->wb->sheets) {
        for (const auto& image : sheet->images) {
            if (image.alt.empty()) {
                issues.push_back({{"issue", "Missing alternative text"},
                                  {"object", "Picture " + std::to_string(image.id)},
                                  {"sheet", sheet->name}});
            }
        }
        // Merges give one issue per sheet with their count, while pictures give one issue each.
        if (!sheet->merges.empty())
            issues.push_back({{"count", sheet->merges.size()}, {"issue", "Merged cells"}, {"sheet", sheet->name}});
        // The test is a case-sensitive prefix: "Sheet1" and "Sheet music" are both reported,
        // "sheet1" is not.
        if (has_default_name(*sheet)) issues.push_back({{"issue", "Default sheet name"}, {"sheet", sheet->name}});
    }
    return issues;
}

}  // namespace orlith_engine::cmd::review
