/*
 * Turns a workbook into the bytes of a file; nothing here touches the disk. save_bytes finds the
 * kind from the path and save_bytes_as picks the writer for it. The .xlsx and JSON writers are
 * given the workbook as a whole, while CSV, TSV and HTML take the active sheet alone. Kinds that
 * can only be imported fail with a message that suggests another format.
 */
#include "orlith_engine/io/save.h"

#include <string>

#include "orlith_engine/io/csv.h"
#include "orlith_engine/io/html.h"
#include "orlith_engine/io/path_name.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "valid_utf8.h"

namespace orlith_engine::io {
namespace {

using orlith_core::Result;
using orlith_model::workbook::Workbook;
using FileBytes = std::vector<std::uint8_t>;

FileBytes bytes_of(const std::string& text) { return FileBytes(text.begin(), text.end()); }

Result<FileBytes> active_sheet_csv(const Workbook& wb, std::uint8_t delimiter) {
    const auto sheet = wb.active_sheet_index();
    // A workbook without an active sheet gives an empty file, not an error; the HTML export does
    // the same.
    if (!sheet) return FileBytes{};
    return csv(wb, *sheet, delimiter);
}

Result<FileBytes> active_sheet_html(const Workbook& wb) {
    const auto sheet = wb.active_sheet_index();
    if (!sheet) return FileBytes{};
    auto page = to_html(wb, *sheet);
    // The error is wrapped anew because the page and the file bytes are different Result types.
    if (!page) return orlith_core::fail(page.error());
    return bytes_of(*page);
}

Result<FileBytes> document(const Workbook& wb) {
    std::string text;
    if (auto written = orlith_model::doc::write(wb, text); !written) return orlith_core::fail(written.error());
    return bytes_of(text);
}

}  // namespace

// `kind` decides the format even if the path's extension says otherwise. `values_left` matters to
// the .xlsx writer only.
Result<FileBytes> save_bytes_as(const Workbook& wb, std::string_view path, FileKind kind, bool values_left) {
    switch (kind) {
        case FileKind::Xlsx: {
            // The path is still needed here, since it selects the XlsxKind of the package.
            auto package = orlith_xlsx::write::write_xlsx(wb, orlith_xlsx::XlsxKind::from_path(path), values_left);
            if (!package) return orlith_core::fail(package.error().display());
            return std::move(package).value();
        }
        case FileKind::Xls:
            return orlith_core::fail(
                "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or another supported export format.");
        case FileKind::Xlsb:
            return orlith_core::fail(
                "XLSB is supported for data import only. Save as .xlsx or another supported export format.");
        case FileKind::Ods:
            return orlith_core::fail(
                "ODS is supported for data import only. Save as .xlsx or another supported export format.");
        // CSV uses the delimiter the workbook remembers, such as ';', and a comma if it has none.
        // TSV ignores the remembered one.
        case FileKind::Csv: return active_sheet_csv(wb, wb.csv_delimiter.value_or(','));
        case FileKind::Tsv: return active_sheet_csv(wb, '\t');
        case FileKind::Json: return document(wb);
        case FileKind::Html: return active_sheet_html(wb);
    }
    // Reached only by a value that is no named kind. With no default in the switch, compilers can
    // warn when a new kind lacks a case.
    return orlith_core::fail("unknown file kind");
}

Result<FileBytes> save_bytes(const Workbook& wb, std::string_view path, bool values_left) {
    // Stricter than opening: an unknown extension is refused here, where opening falls back to
    // delimited text.
    if (const auto kind = from_path(path)) return save_bytes_as(wb, path, *kind, values_left);
    const auto name = last_component(path);
    const std::string_view shown = name && is_valid_utf8(*name) ? *name : path;
    return orlith_core::fail(std::string(shown) + ": unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
}

}  // namespace orlith_engine::io
