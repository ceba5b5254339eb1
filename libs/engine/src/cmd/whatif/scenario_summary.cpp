/*
 * Builds a new sheet that compares the active sheet's scenarios side by side. The command first
 * gathers everything from the current document: the scenarios, the changing cells with their
 * values, the result cells, and what each result becomes when a scenario's values are tried. Only
 * then does it commit, adding the finished sheet and switching to it. Lists are matched by
 * position throughout: scenarios, their inputs and the value columns share one order, and number
 * formats follow the changing lines and then the result lines.
 */
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/scenarios.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::style::NumFmt;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;

constexpr std::string_view SCENARIO_SUMMARY_ID = "data.scenarioSummary";
constexpr std::size_t MAX_RESULT_CELLS = 255;
constexpr std::string_view TITLE = "Scenario Summary";
constexpr std::string_view NOTE =
    "Notes: Current Values column represents values of changing cells at time Scenario Summary Report was created.";
constexpr float COLUMN_B_WIDTH = 110;
constexpr float COLUMN_C_WIDTH = 100;

// A stored value as the cell value it stands for; text reads as typed input.
Value cell_value(const json& stored, orlith_core::date::DateSystem dates) {
    switch (stored.type()) {
        case json::value_t::boolean: return Value::boolean(stored.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            // Negative zero compares equal to 0, so this test turns it into plain zero.
            const double x = stored.get<double>();
            return Value::number(x == 0 ? 0.0 : x);
        }
        case json::value_t::string: {
            const auto& text = stored.get_ref<const json::string_t&>();
            // Empty text stands for a blank cell and never reaches the parser.
            return text.empty() ? Value() : orlith_core::parse::parse_input(text, dates).value;
        }
        // A list or record has no cell value of its own, so its JSON text is kept; null falls to
        // the default and becomes blank.
        case json::value_t::array:
        case json::value_t::object: return Value::from(json_text(stored));
        default: return Value();
    }
}

// One row of the report: a cell, its current value and its value in each scenario.
struct Line {
    CellRef cell;
    Value current;
    // One entry per scenario, in the order of `Report::names`. For result lines it stays empty
    // until the trial runs add to it.
    std::vector<Value> by_scenario;
};

// The report's content, read from the document before anything is written.
struct Report {
    std::vector<std::string> names;  // the scenarios', in list order
    // Each cell appears once, even when several scenarios change it.
    std::vector<Line> changing;
    // In the same order as the trial outputs, so that value k of a run belongs to line k.
    std::vector<Line> results;
};

// The changing-cell lines: the union of the scenarios' cells that have a value,
// first named first; a cell a scenario leaves alone keeps its current value.
orlith_core::Result<std::vector<std::vector<TrialInput>>, EngineError> changing_lines(
    const Workbook& wb, std::size_t active, const std::vector<Scenario>& scenarios, std::vector<Line>& lines) {
    // The active sheet must exist. The caller ensures this, because it stops earlier when it finds
    // no scenarios, and without a sheet it finds none.
    const Sheet& sheet = *wb.sheet(active);
    // Maps a cell to its place in `lines`, so a cell named by several scenarios shares one row.
    std::map<CellRef, std::size_t> line_of;
    std::vector<std::vector<TrialInput>> inputs(scenarios.size());
    for (std::size_t s = 0; s < scenarios.size(); ++s) {
        const auto cells = cell_list(wb, scenarios[s].changing, SCENARIO_SUMMARY_ID, MAX_CHANGING_CELLS);
        if (!cells) return cells.error();
        // Cells and values pair up by position, and a surplus on either side is ignored. With
        // three cells and two values, the third cell gets no line unless another scenario gives it
        // a value.
        const std::size_t count = std::min(cells->cells.size(), scenarios[s].values.size());
        for (std::size_t k = 0; k < count; ++k) {
            const CellRef cell = cells->cells[k];
            // The size before the push is the index the new line will get; for a known cell the
            // insertion does nothing and its old index stays.
            const auto [at, added] = line_of.try_emplace(cell, lines.size());
            if (added) lines.push_back(Line{cell, sheet.value(cell.row, cell.col), {}});
            inputs[s].push_back(TrialInput{active, cell, cell_value(scenarios[s].values[k], wb.date_system)});
        }
    }
    // Start from the current value everywhere, then overwrite what each scenario sets. If B1 is 1
    // and B2 is 2, the first scenario sets B1 to 5 and the second sets B2 to 7, then B1 reads 5, 1
    // and B2 reads 2, 7.
    for (Line& line : lines) line.by_scenario.assign(scenarios.size(), line.current);
    for (std::size_t s = 0; s < scenarios.size(); ++s)
        for (const TrialInput& input : inputs[s]) lines[line_of.at(input.cell)].by_scenario[s] = input.value;
    return inputs;
}

std::string summary_name(const Workbook& wb) {
    std::string name(TITLE);
    // The bare title is tried first, then "Scenario Summary 2", "Scenario Summary 3" and so on
    // until no sheet has the name.
    for (std::uint64_t n = 2; wb.sheet_index(name); ++n) name = std::string(TITLE) + " " + std::to_string(n);
    return name;
}

std::string absolute(CellRef cell) {
    // Rows and columns count from zero inside the program, so row 4, column 1 becomes `$B$5`. The
    // row is widened first so that adding one cannot wrap.
    return "$" + orlith_core::addr::col_to_letters(cell.col) + "$" + std::to_string(std::uint64_t{cell.row} + 1);
}

// The new sheet: headings, one row per changing and result cell, then the note.
// `formats` holds each line's number format, changing lines first.
Sheet report_sheet(Workbook& wb, const std::string& name, const Report& report, const std::vector<NumFmt>& formats) {
    // Deriving a style changes the workbook's style table, and the resulting ids refer to that
    // table. This is why the function takes a mutable workbook and is called inside the commit
    // with the workbook that will own the sheet.
    const StyleId heading = wb.styles.derive(0, [](orlith_model::style::Style& s) { s.font.bold = true; });
    Sheet sheet = Sheet::make(name);
    const auto put = [&](std::uint32_t row, std::uint32_t col, Value value, StyleId style) {
        sheet.set_cell(row, col, orlith_model::cell::Cell{std::move(value), {}, style});
    };
    const auto text = [](std::string_view s) { return Value::from(s); };
    put(1, 1, text(TITLE), heading);
    put(2, 2, text("Current Values:"), heading);
    for (std::size_t s = 0; s < report.names.size(); ++s)
        put(2, static_cast<std::uint32_t>(3 + s), text(report.names[s]), heading);
    put(3, 1, text("Changing Cells:"), heading);

    std::uint32_t row = 4;
    // Runs on across both blocks, so the changing block has to be written before the result block
    // to match the order of `formats`.
    std::size_t line_index = 0;
    const auto block = [&](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            const NumFmt& format = formats[line_index++];
            // Only the number format is carried over from the original cell; its font, fill and
            // other styling are not.
            const StyleId style =
                wb.styles.derive(0, [&](orlith_model::style::Style& s) { s.num_fmt = format; });
            put(row, 1, text(absolute(line.cell)), 0);
            put(row, 2, line.current, style);
            for (std::size_t s = 0; s < line.by_scenario.size(); ++s)
                put(row, static_cast<std::uint32_t>(3 + s), line.by_scenario[s], style);
            ++row;
        }
    };
    block(report.changing);
    if (!report.results.empty()) {
        put(row++, 1, text("Result Cells:"), heading);
        block(report.results);
    }
    // `row` is already the first free row, so adding one leaves a blank line before the note. With
    // two changing cells and one result cell, the lines take rows 5, 6 and 8, and the note goes to
    // row 10.
    put(row + 1, 1, text(NOTE), 0);

    auto& cols = sheet.cols.make_mut();
    cols[1].size = COLUMN_B_WIDTH;
    cols[2].size = COLUMN_C_WIDTH;
    return sheet;
}

}  // namespace

CommandResult scenario_summary(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    // Like every command that adds a sheet, the report respects a protected structure.
    if (wb.protected_structure) return EngineError(EngineError::Message{std::string(sheet::STRUCTURE_PROTECTED)});
    const std::size_t active = wb.active_sheet;
    const Sheet* sheet = wb.sheet(active);

    Report report;
    std::vector<Scenario> scenarios;
    // Without an active sheet the list stays empty and the error below is returned, so `sheet` can
    // be dereferenced freely after that check.
    if (sheet)
        for (Scenario& s : load_scenarios(wb.names))
            if (orlith_core::utf8::eq_ignore_ascii_case(s.sheet, sheet->name)) scenarios.push_back(std::move(s));
    if (scenarios.empty()) return EngineError(EngineError::Message{"There are no scenarios on this sheet."});

    std::vector<TrialOutput> outputs;
    const auto result_text = str_param(params, "resultCells");
    // Missing or blank text is not an error: the report then has no result section and no trial is
    // run.
    if (result_text && !orlith_core::utf8::trim(*result_text).empty()) {
        const auto cells = cell_list(wb, *result_text, SCENARIO_SUMMARY_ID, MAX_RESULT_CELLS);
        if (!cells) return cells.error();
        // Current values and formats are read from the active sheet by row and column alone, so a
        // cell on another sheet would show the wrong contents.
        if (cells->sheet != active) return bad(SCENARIO_SUMMARY_ID, "result cells must be on the scenarios' sheet");
        for (const CellRef cell : cells->cells) {
            outputs.push_back(TrialOutput{active, cell});
            report.results.push_back(Line{cell, sheet->value(cell.row, cell.col), {}});
        }
    }
    const auto inputs = changing_lines(wb, active, scenarios, report.changing);
    if (!inputs) return inputs.error();
    for (const Scenario& s : scenarios) report.names.push_back(s.name);

    if (!outputs.empty()) {
        Trial trial = Trial::make(*doc.value());
        for (Line& line : report.results) line.by_scenario.reserve(scenarios.size());
        // One run per scenario, each adding one value to every result line. This keeps
        // `by_scenario` in the same order as the names.
        for (const auto& scenario_inputs : *inputs) {
            std::vector<Value> values = trial.run(scenario_inputs, outputs);
            for (std::size_t k = 0; k < values.size(); ++k)
                report.results[k].by_scenario.push_back(std::move(values[k]));
        }
    }

    // Taken from the original cells, changing lines first, because the report looks formats up by
    // a single running index.
    std::vector<NumFmt> formats;
    for (const auto* lines : {&report.changing, &report.results})
        for (const Line& line : *lines)
            formats.push_back(wb.styles.get(sheet->style_id(line.cell.row, line.cell.col)).num_fmt);
    const std::string name = summary_name(wb);

    auto index = commit(session, [&](Ctx& ctx) -> orlith_core::Result<std::size_t, EngineError> {
        ctx.wb.sheets.emplace_back(report_sheet(ctx.wb, name, report, formats));
        ctx.recalc_all = true;
        // The sheet was appended, so its index is the last one.
        return ctx.wb.sheets.size() - 1;
    });
    if (!index) return index.error();
    // Reached only when the commit succeeded, since the index is not valid otherwise.
    session.active_doc()->wb_switch_sheet(*index);
    return json{{"changingCells", report.changing.size()},
                {"resultCells", report.results.size()},
                {"scenarios", scenarios.size()},
                {"sheet", name}};
}

}  // namespace orlith_engine::cmd::whatif
