/*
 * Turns the active document into pages for PDF export, printing and preview, and registers those
 * commands together with page setup. Parameters first become print options, the options and the
 * workbook become sheet layouts, and the layouts are then rendered to PDF bytes, to page marks or
 * to a JSON list of pages. Export and print share one rendering path and differ in how they hand
 * the bytes back. Options are checked before the document is looked up, so a bad parameter is
 * reported even when nothing is open.
 */
#include "orlith_engine/cmd/print.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_pages/layout.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/write_file.h"
#include "orlith_engine/session.h"
#include "orlith_engine/shown_cells.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::print {

namespace {

using nlohmann::json;
using orlith_pages::Band;
using orlith_pages::RenderedPdf;
using orlith_pages::SheetLayout;
using orlith_core::addr::CellRef;
using orlith_core::addr::col_to_letters;

constexpr MenuPath EXPORT_MENU{"File", "Export"};
constexpr MenuPath PRINT_MENU{"File"};
constexpr MenuPath PAGE_SETUP_MENU{"Page Layout", "Page Setup"};

// Help text only: the keys that count are the ones print_options and target read, so a change
// there has to be repeated here by hand. Neighbouring literals join into one string, hence the
// space that ends the first.
constexpr std::string_view EXPORT_PARAMS =
    R"txt({path?, sheets?: active|all, range?: "A1:F40" (active sheet), fitToPage?: bool} → {pages, bytes, path} )txt"
    R"txt(or {pages, bytes, base64} when no path. Honours each sheet's Page Setup.)txt";
constexpr std::string_view PRINT_PARAMS =
    R"txt({path?, sheets?: active|all, range?, fitToPage?: bool} → {pages, bytes, base64} — )txt"
    R"txt(the PDF the UI hands to the system print dialog)txt";
constexpr std::string_view PREVIEW_PARAMS =
    R"txt({page? (1-based), sheets?: active|all, range?, fitToPage?} → {pages, pageList: )txt"
    R"txt([{page, sheet, range, rows, columns, scale, paper, orientation, width, height}]})txt";
constexpr std::string_view PAGE_SETUP_PARAMS =
    R"txt({sheet?, orientation?: portrait|landscape, paper?: Letter|Legal|A4|A3|A5|Tabloid|Executive|Ledger|B5, )txt"
    R"txt(margins?: {left,right,top,bottom,header,footer} (inches; also accepted as top-level keys), )txt"
    R"txt(scale?: 10..400, fitWidth?, fitHeight? (pages; 0 = automatic), fitToPage?: bool, centerH?, centerV?, )txt"
    R"txt(gridlines?, headings?, header?: "&L&A&RPage &P of &N", footer?, printArea?: "A1:F50" ("" clears), )txt"
    R"txt(titleRows?: "1:2", titleCols?: "A:A", rowBreaks?: [46, 91], colBreaks?: ["K"]} → the sheet's print settings)txt";

// A 32-bit value as the shortest decimal that reads back to it (85.7, not
// 85.69999694824219); null when not finite.
json f32_json(float value) {
    if (!std::isfinite(value)) return nullptr;
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    // Widening the float directly would carry its rounding error into the JSON, so its shortest
    // text is read back as a double instead: 85.7f is written as "85.7" and parsed to the double
    // nearest 85.7.
    double shortest = value;
    std::from_chars(text.data(), written.ptr, shortest);
    return shortest;
}

// The non-empty "path", if given.
std::optional<std::string_view> target(const json& params) {
    const auto path = str_param(params, "path");
    // An empty path counts as none, so an export with "" returns base64 instead of trying to
    // write.
    return path && !path->empty() ? path : std::nullopt;
}

// Empty means success: the optional carries the failure, so callers test it the other way round
// from a Result.
std::optional<EngineError> write_pdf(std::string_view path, const RenderedPdf& pdf) {
    if (auto written = io::write_file(path, pdf.bytes); !written)
        return EngineError{EngineError::Message{written.error()}};
    return std::nullopt;
}

// Bands hold zero-based indices, both ends included, and may run in either direction, so min and
// max settle the corners first. Rows {45, 0} with columns {0, 5} give the range "A1:F46", rows
// "1:46" and columns "A:F". A null sheet gives an empty name, not an error.
json preview_entry(std::size_t number, const SheetLayout& layout, const orlith_model::sheet::Sheet* sheet,
                   Band rows, Band cols) {
    const CellRef start{std::min(rows.first, rows.second), std::min(cols.first, cols.second)};
    const CellRef end{std::max(rows.first, rows.second), std::max(cols.first, cols.second)};
    // A percentage to one decimal: a scale of 0.8571 becomes round(857.1) / 10 = 85.7.
    const float scale = std::round(layout.scale * 1000.0f) / 10.0f;
    const bool landscape = layout.settings.orientation == orlith_model::features::Orientation::Landscape;
    // Rows widen to 64 bits before the + 1, so even the largest 32-bit index cannot wrap to 0.
    return json{
        {"page", number},
        {"sheet", sheet ? sheet->name : std::string()},
        {"range", start.a1() + ":" + end.a1()},
        {"rows", std::to_string(std::uint64_t{start.row} + 1) + ":" + std::to_string(std::uint64_t{end.row} + 1)},
        {"columns", col_to_letters(start.col) + ":" + col_to_letters(end.col)},
        {"scale", f32_json(scale)},
        {"paper", layout.settings.paper},
        {"orientation", landscape ? "landscape" : "portrait"},
        {"width", f32_json(layout.page_size.first)},
        {"height", f32_json(layout.page_size.second)},
    };
}

// What a print of the active document needs, from the parameters of `command`.
struct PrintJob {
    // Borrowed from the session's document, so a job must not outlive that document or be kept
    // across an edit.
    const orlith_model::workbook::Workbook& book;
    std::vector<SheetLayout> layouts;
    std::string title, path;
};

// The command id only names the caller in option errors. A document without a path gives an empty
// string, which the renderer receives as it is.
orlith_core::Result<PrintJob, EngineError> print_job(const Session& session, const json& params,
                                                     std::string_view command) {
    auto options = print_options(params, command);
    if (!options) return options.error();
    auto found = session.doc();
    if (!found) return found.error();
    const DocState& doc = **found;
    return PrintJob{*doc.wb, orlith_pages::layouts(*doc.wb, *options), doc.display_title(),
                    doc.path ? doc.path->string() : std::string()};
}

}  // namespace

// Page setup is the one entry marked undoable, as the other three leave the workbook alone. The
// preview is the one entry that is not journaled.
std::vector<CommandSpec> specs() {
    return {
        {.id = "file.exportPdf", .label = "Export as PDF", .menu = EXPORT_MENU, .params = EXPORT_PARAMS,
         .enabled = has_doc, .run = export_pdf, .journaled = true, .reads = Reads::Values},
        {.id = "file.print", .label = "Print…", .menu = PRINT_MENU, .shortcut = "Cmd+P", .params = PRINT_PARAMS,
         .enabled = has_doc, .run = print, .journaled = true, .reads = Reads::Values},
        {.id = "file.printPreview", .label = "Print Preview", .menu = PRINT_MENU, .params = PREVIEW_PARAMS,
         .enabled = has_doc, .run = print_preview, .reads = Reads::Values},
        {.id = "pageLayout.pageSetup", .label = "Page Setup…", .menu = PAGE_SETUP_MENU, .params = PAGE_SETUP_PARAMS,
         .enabled = has_doc, .run = page_setup, .journaled = true, .undoable = true},
    };
}

// Fails only while the job is put together, on a bad option or a missing document; once there is a
// job, the rendered PDF is returned as it comes.
orlith_core::Result<orlith_pages::RenderedPdf, EngineError> build_pdf(const Session& session, const json& params,
                                                        std::string_view command) {
    auto job = print_job(session, params, command);
    if (!job) return job.error();
    return orlith_pages::render_pdf(job->book, job->layouts, job->title, job->path, shown_cells());
}

// Takes the same job and cell source as build_pdf but stops at page marks, so both work from the
// same layouts. Errors name the preview command.
orlith_core::Result<std::vector<orlith_pdf::Page>, EngineError> preview_marks(const Session& session,
                                                                             const json& params) {
    auto job = print_job(session, params, "file.printPreview");
    if (!job) return job.error();
    return orlith_pages::render_marks(job->book, job->layouts, job->title, job->path, shown_cells());
}

// With a path the bytes go to the file and only their count is returned; without one they come
// back as base64. A failed write returns its error and no result.
orlith_core::Result<json, EngineError> export_pdf(Session& session, const json& params) {
    auto pdf = build_pdf(session, params, "file.exportPdf");
    if (!pdf) return pdf.error();
    if (const auto path = target(params)) {
        if (auto failed = write_pdf(*path, *pdf)) return std::move(*failed);
        return json{{"pages", pdf->pages}, {"bytes", pdf->bytes.size()}, {"path", *path}};
    }
    return json{{"pages", pdf->pages}, {"bytes", pdf->bytes.size()}, {"base64", io::base64_encode(pdf->bytes)}};
}

// Unlike the export, this returns the base64 even when a path is given, so the caller has the PDF
// in hand either way. A failed write still fails the whole command.
orlith_core::Result<json, EngineError> print(Session& session, const json& params) {
    auto pdf = build_pdf(session, params, "file.print");
    if (!pdf) return pdf.error();
    json result{{"pages", pdf->pages}, {"bytes", pdf->bytes.size()}, {"base64", io::base64_encode(pdf->bytes)}};
    if (const auto path = target(params)) {
        if (auto failed = write_pdf(*path, *pdf)) return std::move(*failed);
        result["path"] = *path;
    }
    return result;
}

orlith_core::Result<json, EngineError> print_preview(Session& session, const json& params) {
    constexpr std::string_view id = "file.printPreview";
    auto options = print_options(params, id);
    if (!options) return options.error();
    auto found = session.doc();
    if (!found) return found.error();
    const orlith_model::workbook::Workbook& book = *(*found)->wb;

    json entries = json::array();
    std::size_t count = 0;
    // Nothing is rendered here: each page is a pair of indices into the layout's row and column
    // bands, and those bands are enough to describe it.
    for (const SheetLayout& layout : orlith_pages::layouts(book, *options)) {
        const auto* sheet = book.sheet(layout.sheet);
        for (const auto& [row_band, col_band] : layout.pages) {
            // One number runs through all layouts: when the first has 2 pages, the next one starts
            // at page 3.
            ++count;
            if (row_band >= layout.row_bands.size() || col_band >= layout.col_bands.size()) continue;
            entries.push_back(
                preview_entry(count, layout, sheet, layout.row_bands[row_band], layout.col_bands[col_band]));
        }
    }
    if (const auto page = u32_param(params, "page")) {
        // Page 0 is read as page 1, so at - 1 cannot wrap below zero. With 3 entries, page 3 takes
        // entries[2] and page 4 is refused.
        const std::size_t at = std::max<std::size_t>(*page, 1);
        if (at > entries.size()) return bad(id, "there are only " + std::to_string(count) + " pages");
        return json{{"pages", count}, {"page", std::move(entries[at - 1])}};
    }
    return json{{"pages", count}, {"pageList", std::move(entries)}};
}

}  // namespace orlith_engine::cmd::print
