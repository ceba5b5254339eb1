/*
 * Imports delimited text into a new sheet, and lists the workbook's tables. from_csv takes its
 * bytes from given text or a file, has import_rows parse them, then inserts a sheet, writes the
 * values from A1 and adds a table and fitted widths through session commands. Those commands name
 * no sheet, so they rely on the inserted one being active. from_table_range sends an existing
 * range through the same path as tab-delimited text.
 */
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/import_rows.h"
#include "orlith_core/addr.h"
#include "orlith_core/cell_text.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/display.h"
#include "orlith_engine/io/read_file.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"
#include "orlith_xlsx/csv/read_csv.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

constexpr std::size_t MAX_SHEET_NAME = 31;
constexpr std::size_t MAX_ROWS = 1'048'576;

std::string sheet_name_cut(std::string_view name) {
    // The limit counts characters, not bytes, so a multi-byte character is not split.
    return std::string(orlith_core::utf8::first_chars(name, MAX_SHEET_NAME));
}

// "sheet" as given, else the file's name without its last extension.
std::optional<std::string> new_sheet_name(const json& params) {
    // With no sheet parameter, a path such as in/report.v2.csv gives report.v2, as only the last
    // extension is dropped.
    if (const auto sheet = str_param(params, "sheet")) return sheet_name_cut(*sheet);
    if (const auto path = str_param(params, "path"))
        return sheet_name_cut(std::filesystem::path(std::string(*path)).stem().string());
    return std::nullopt;
}

// A new sheet after the active one, under the name when it is free, else a default one.
orlith_core::Result<json, EngineError> insert_sheet(Session& session, const std::optional<std::string>& name) {
    auto inserted = session.execute("home.insertSheet", {{"name", name ? json(*name) : json(nullptr)}});
    if (!inserted) inserted = session.execute("home.insertSheet", json::object());
    if (!inserted) return inserted.error();
    // Read from the command's reply, since after the second attempt the name is not the one asked
    // for.
    const json* given = param_value(*inserted, "name");
    return given != nullptr && given->is_string() ? *given : json(nullptr);
}

}  // namespace

CommandResult from_csv(Session& session, const json& params) {
    std::vector<std::uint8_t> bytes;
    // Text wins when both text and path are given.
    if (const auto text = str_param(params, "text")) {
        bytes.assign(text->begin(), text->end());
    } else if (const auto path = str_param(params, "path")) {
        auto read = io::read_file(*path);
        if (!read) return EngineError(EngineError::Message{read.error()});
        bytes = std::move(read).value();
    } else {
        // Nothing is imported in this call: the dialog request is queued for the UI and the caller
        // gets a null result.
        session.requests.emplace_back(UiRequest::OpenDialog{"open", json::object()});
        return json(nullptr);
    }

    // Parsing and the row check come before the sheet is inserted, so input that fails either adds
    // no sheet.
    auto read = import_rows(bytes, params);
    if (!read) return read.error();
    ImportRows import = std::move(read).value();
    // Taken now because the rows are moved into the setValues call below, while the count is still
    // needed afterwards.
    const std::size_t rows = import.rows.size();
    if (rows < 1 || rows > MAX_ROWS) return EngineError(EngineError::Message{"Nothing to import."});

    const auto sheet = insert_sheet(session, new_sheet_name(params));
    if (!sheet) return sheet.error();
    auto written = session.execute("range.setValues", {{"range", "A1"}, {"values", std::move(import.rows)}});
    if (!written) return written.error();
    // Rows and columns count from 0 and ends are inclusive: 10 rows of 3 columns give last_col 2
    // and the area A1:C10.
    const auto last_col = static_cast<std::uint32_t>(import.cols - 1);
    const RangeRef area{CellRef{0, 0}, CellRef{static_cast<std::uint32_t>(rows - 1), last_col}};
    // A table or fitted widths that cannot be had leave the data in place.
    (void)session.execute("insert.table", {{"range", area.a1()}, {"header", true}});
    (void)session.execute("home.autofitColumnWidth", {{"cols", "A:" + orlith_core::addr::col_to_letters(last_col)}});

    json result{{"sheet", *sheet}, {"rows", rows}, {"cols", import.cols}};
    std::string warning = import.truncated ? std::string(orlith_xlsx::csv::TRUNCATED_WARNING) : std::string();
    // Both warnings can apply to one import; the space is added only when the first is there.
    if (import.texts_cut > 0)
        warning += (warning.empty() ? "" : " ") + orlith_core::cell_text::cut_warning(import.texts_cut);
    if (!warning.empty()) result["warning"] = warning;
    return result;
}

CommandResult from_table_range(Session& session, const json& params) {
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::workbook::Workbook& wb = *(*doc)->wb;
    const auto index = wb.active_sheet_index();
    const orlith_model::sheet::Sheet* sheet = index ? wb.sheet(*index) : nullptr;
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});

    RangeRef range = ranges->empty() ? RangeRef{} : ranges->front();
    // A single cell stands for the region around it, so the user need not select the whole block.
    if (range.start == range.end) range = selection::current_region(*sheet, range.start.row, range.start.col);
    // Passing text means from_csv neither reads a file nor asks for a dialog. The suffix is added
    // before the cut, so a 31-character name loses it and equals the source sheet's own name;
    // insert_sheet then falls back to a default one.
    json import{{"text", display::range_text(wb, *index, range)},
                {"delimiter", "\t"},
                {"sheet", sheet_name_cut(sheet->name + " (2)")}};
    return from_csv(session, import);
}

CommandResult queries(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    // The rows figure is the last row less the first, so a table on A1:C5 reports 4, and a totals
    // row is counted in it.
    json list = json::array();
    for (const auto& sheet : (*doc)->wb->sheets)
        for (const auto& table : sheet->tables)
            list.push_back({{"name", table.name},
                            {"range", table.range.a1()},
                            {"rows", table.range.end.row - table.range.start.row},
                            {"sheet", sheet->name}});
    return list;
}

}  // namespace orlith_engine::cmd::data
