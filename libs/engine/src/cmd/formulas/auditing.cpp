#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_calc/cell_key.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;
using orlith_calc::CellKey;
using orlith_model::workbook::Workbook;

// Past this many error cells the list stops; the workbook may hold more.
constexpr std::size_t MAX_ERROR_ENTRIES = 10'000;

json sheet_name_or_null(const Workbook& wb, std::uint64_t index) {
    const auto* sheet = wb.sheet(index);
    return sheet ? json(sheet->name) : json();
}

// The cell the tracing commands start from: "cell" on the active sheet, else the active cell.
orlith_core::Result<CellKey, EngineError> traced_cell(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto given = cell_param(session, params, "cell");
    if (!given) return given.error();
    return CellKey{(*doc)->wb->active_sheet, given->value_or((*doc)->sel.active)};
}

json error_entries(const Workbook& wb) {
    json errors = json::array();
    for (const auto& handle : wb.sheets) {
        const auto& sheet = *handle;
        for (const auto entry : sheet.cells.iter()) {
            if (!entry.cell.value.is_error()) continue;
            const auto& formula = entry.cell.formula;
            errors.push_back({{"cell", entry.pos.a1()},
                              {"error", entry.cell.value.as_error().literal()},
                              {"formula", formula ? json("=" + formula.text()) : json()},
                              {"sheet", sheet.name}});
            if (errors.size() == MAX_ERROR_ENTRIES) return errors;
        }
    }
    return errors;
}

}  // namespace

CommandResult trace_precedents(Session& session, const json& params) {
    const auto traced = traced_cell(session, params);
    if (!traced) return traced.error();
    const DocState& doc = **session.doc();
    json out = json::array();
    for (const auto& area : doc.calc.graph.precedents_of(*traced))
        out.push_back({{"range", area.range.a1()}, {"sheet", sheet_name_or_null(*doc.wb, area.sheet)}});
    return out;
}

CommandResult trace_dependents(Session& session, const json& params) {
    const auto traced = traced_cell(session, params);
    if (!traced) return traced.error();
    const DocState& doc = **session.doc();
    // The graph lists a cell once per way it is read, in no order.
    std::vector<CellKey> readers;
    doc.calc.graph.dependents(traced->sheet, traced->cell.row, traced->cell.col, readers);
    std::sort(readers.begin(), readers.end());
    readers.erase(std::unique(readers.begin(), readers.end()), readers.end());
    // A traced cell may have thousands of readers: each entry is built in place, and
    // the sheet name is looked up once per run of readers on one sheet.
    json out = json::array();
    out.get_ref<json::array_t&>().reserve(readers.size());
    json sheet_name;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        if (i == 0 || readers[i].sheet != readers[i - 1].sheet)
            sheet_name = sheet_name_or_null(*doc.wb, readers[i].sheet);
        json& entry = out.emplace_back(json::value_t::object);
        entry.emplace("cell", readers[i].cell.a1());
        entry.emplace("sheet", sheet_name);
    }
    return out;
}

CommandResult error_checking(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    json circular = json::array();
    for (const CellKey& key : (*doc)->calc.circular) {
        const auto* sheet = wb.sheet(key.sheet);
        circular.push_back((sheet ? sheet->name : std::string()) + "!" + key.cell.a1());
    }
    return json{{"circular", std::move(circular)}, {"errors", error_entries(wb)}};
}

}  // namespace orlith_engine::cmd::formulas
