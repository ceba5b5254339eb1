#include "orlith_engine/cmd/file.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::file {
namespace {

Reply export_csv(Session& session, const nlohmann::json& params) { return export_sheet(session, params, "csv"); }
Reply export_html(Session& session, const nlohmann::json& params) { return export_sheet(session, params, "html"); }

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        {.id = "file.new", .label = "New Workbook", .menu = {"File"}, .shortcut = "Cmd+N",
         .params = "{sample?: \"budget\"|\"sales\"|\"grades\"}", .enabled = always, .run = new_workbook,
         .journaled = true},
        {.id = "file.open", .label = "Open\u2026", .menu = {"File"}, .shortcut = "Cmd+O",
         .params = "{path} | {name, base64}, plus {password} for a password-protected workbook (xlsx, xlsm, xls "
                   "import, xlsb and ods data import, csv, tsv, txt, json)",
         .enabled = always, .run = open, .journaled = true},
        {.id = "file.save", .label = "Save", .menu = {"File"}, .shortcut = "Cmd+S",
         .params = "{path?} (xlsx by default; .csv/.tsv/.json/.html/.pdf by extension)", .enabled = has_doc,
         .run = save, .journaled = true, .reads = Reads::Values},
        {.id = "file.saveAs", .label = "Save As\u2026", .menu = {"File"}, .shortcut = "Cmd+Shift+S",
         .params = "{path} (.xlsx, .csv, .tsv, .json, .html, or .pdf: a PDF of the active sheet)", .enabled = has_doc,
         .run = save_as, .journaled = true, .reads = Reads::Values},
        {.id = "file.saveBytes", .label = "Encode Workbook",
         .params = "{format?: xlsx|csv|tsv|json|html} \u2192 {base64}", .enabled = has_doc, .run = save_bytes,
         .reads = Reads::Values},
        {.id = "file.close", .label = "Close", .menu = {"File"}, .shortcut = "Cmd+W", .params = "{force?: bool}",
         .enabled = has_doc, .run = close, .journaled = true},
        {.id = "file.exportCsv", .label = "Export as CSV", .menu = {"File", "Export"}, .params = "{path, sheet?}",
         .enabled = has_doc, .run = export_csv, .journaled = true, .reads = Reads::Values},
        {.id = "file.exportHtml", .label = "Save as Web Page", .menu = {"File", "Export"}, .params = "{path}",
         .enabled = has_doc, .run = export_html, .journaled = true, .reads = Reads::Values},
        {.id = "file.properties", .label = "Properties", .menu = {"File"},
         .params = "{title?, subject?, author?, company?, keywords?, description?}", .enabled = has_doc,
         .run = properties, .journaled = true, .undoable = true},
        {.id = "file.options", .label = "Options", .menu = {"File"},
         .params = "{} \u2192 {calculation: {mode, iterative, maxIterations, maxChange}} for the active workbook (the "
                   "interface opens File \u203a Options; change settings with their own commands, e.g. "
                   "formulas.calculationOptions, view.theme, app.language.set)",
         .enabled = always, .run = options},
        {.id = "window.activate", .label = "Switch Window", .menu = {"Window"}, .params = "{index}",
         .enabled = has_doc, .run = activate_window, .journaled = true},
    };
}

}  // namespace orlith_engine::cmd::file
