#include "head.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "append.h"
#include "orlith_xlsx/sheet_write/col_width.h"
#include "orlith_xlsx/styles/elements_xml.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;

void sheet_pr(std::string& out, const Sheet& sheet) {
    if (!sheet.tab_color && !sheet.print.fit_to) return;
    out += "<sheetPr>";
    if (sheet.tab_color) out += "<tabColor " + styles::color_attrs(*sheet.tab_color) + "/>";
    if (sheet.print.fit_to) out += "<pageSetUpPr fitToPage=\"1\"/>";
    out += "</sheetPr>";
}

void widen(std::optional<RangeRef>& range, CellRef pos) {
    if (!range) {
        range = RangeRef{pos, pos};
        return;
    }
    range->start = {std::min(range->start.row, pos.row), std::min(range->start.col, pos.col)};
    range->end = {std::max(range->end.row, pos.row), std::max(range->end.col, pos.col)};
}

void dimension(std::string& out, const Sheet& sheet, const Prepared& prepared) {
    std::optional<RangeRef> range = sheet.cells.used_range();
    for (const SpilledValue& s : prepared.spilled) widen(range, s.pos);
    for (const auto& [pos, name] : prepared.header_names) widen(range, pos);
    out += "<dimension ref=\"";
    out += range ? range->a1() : "A1";
    out += "\"/>";
}

std::string_view pane_name(std::uint32_t rows, std::uint32_t cols) noexcept {
    if (rows > 0 && cols > 0) return "bottomRight";
    return rows > 0 ? "bottomLeft" : "topRight";
}

void views(std::string& out, const Sheet& sheet, bool selected) {
    const bool frozen = sheet.freeze && (sheet.freeze->first > 0 || sheet.freeze->second > 0);
    out += "<sheetViews><sheetView";
    if (selected) out += " tabSelected=\"1\"";
    if (!sheet.show_gridlines) out += " showGridLines=\"0\"";
    if (!sheet.show_headings) out += " showRowColHeaders=\"0\"";
    if (sheet.show_formulas) out += " showFormulas=\"1\"";
    if (!sheet.show_zeros) out += " showZeros=\"0\"";
    if (sheet.right_to_left) out += " rightToLeft=\"1\"";
    using Mode = orlith_model::sheet::SheetViewMode;
    if (sheet.view == Mode::PageLayout) out += " view=\"pageLayout\"";
    if (sheet.view == Mode::PageBreakPreview) out += " view=\"pageBreakPreview\"";
    if (sheet.zoom >= 10 && sheet.zoom <= 400 && sheet.zoom != 100) {
        append_attr(out, "zoomScale", sheet.zoom);
        append_attr(out, "zoomScaleNormal", sheet.zoom);
    }
    if (sheet.view_top_left != CellRef{} && !sheet.freeze) {
        out += " topLeftCell=\"";
        append_cell(out, sheet.view_top_left.row, sheet.view_top_left.col);
        out += '"';
    }
    out += " workbookViewId=\"0\">";

    std::string active;
    append_cell(active, sheet.view_active.row, sheet.view_active.col);
    if (!frozen) {
        out += "<selection activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    } else {
        const auto [rows, cols] = *sheet.freeze;
        const std::string_view pane = pane_name(rows, cols);
        out += "<pane";
        if (cols > 0) append_attr(out, "xSplit", cols);
        if (rows > 0) append_attr(out, "ySplit", rows);
        out += " topLeftCell=\"";
        append_cell(out, std::min(std::max(sheet.view_top_left.row, rows), orlith_core::addr::MAX_ROW),
                    std::min(std::max(sheet.view_top_left.col, cols), orlith_core::addr::MAX_COL));
        out += "\" activePane=\"";
        out += pane;
        out += "\" state=\"frozen\"/><selection pane=\"";
        out += pane;
        out += "\" activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    }
    out += "</sheetView></sheetViews>";
}

std::uint8_t max_outline(const orlith_model::features::LineMap& lines) noexcept {
    std::uint8_t level = 0;
    for (const auto& [index, info] : lines) level = std::max(level, info.outline);
    return level;
}

void format_pr(std::string& out, const Sheet& sheet) {
    out += "<sheetFormatPr";
    const auto& noted = sheet.default_col_file_width;
    if (noted && width_px(*noted) == sheet.default_col_width) {
        append_attr(out, "defaultColWidth", xml::num(*noted));
    } else if (std::fabs(double(sheet.default_col_width) - 64) > 0.01) {
        append_attr(out, "defaultColWidth", xml::num(file_width(sheet.default_col_width)));
    }
    const double height = std::max(double(sheet.default_row_height), 0.0);
    append_attr(out, "defaultRowHeight", xml::num(std::round(height * 0.75 * 100) / 100));
    if (std::fabs(double(sheet.default_row_height) - 20) > 0.01) out += " customHeight=\"1\"";
    if (const auto level = max_outline(*sheet.rows); level > 0) append_attr(out, "outlineLevelRow", level);
    if (const auto level = max_outline(*sheet.cols); level > 0) append_attr(out, "outlineLevelCol", level);
    out += "/>";
}

struct ColRun {
    std::uint32_t first;
    std::uint32_t last;
    const LineInfo* info;
};

bool extends(const ColRun& run, std::uint32_t col, const LineInfo& next) noexcept {
    const LineInfo& info = *run.info;
    // Sizes compare as stored floats, styles as ids; absent matches only absent.
    return col == run.last + 1 && next.hidden == info.hidden && next.collapsed == info.collapsed &&
           next.custom == info.custom && next.outline == info.outline && next.size == info.size && next.file_size == info.file_size &&
           next.style == info.style;
}

void write_col(std::string& out, const Sheet& sheet, std::size_t style_count, const ColRun& run) {
    const LineInfo& info = *run.info;
    out += "<col";
    append_attr(out, "min", std::uint64_t(run.first) + 1);
    append_attr(out, "max", std::uint64_t(run.last) + 1);
    const auto kept = kept_width(info);
    append_attr(out, "width", xml::num(kept ? *kept : file_width(info.size.value_or(sheet.default_col_width))));
    if (info.style) append_attr(out, "style", clamp_style(*info.style, style_count));
    if (info.hidden) out += " hidden=\"1\"";
    // A width read without the custom mark keeps its absence while it stands.
    if (info.size && (info.custom || !kept)) out += " customWidth=\"1\"";
    if (info.outline > 0) append_attr(out, "outlineLevel", std::min<std::uint8_t>(info.outline, 7));
    if (info.collapsed) out += " collapsed=\"1\"";
    out += "/>";
}

void cols(std::string& out, const Sheet& sheet, std::size_t style_count) {
    std::optional<ColRun> run;
    for (const auto& [col, info] : *sheet.cols) {
        if (col > orlith_core::addr::MAX_COL) break;
        if (!run) out += "<cols>";
        if (run && extends(*run, col, info)) {
            run->last = col;
            continue;
        }
        if (run) write_col(out, sheet, style_count, *run);
        run = ColRun{col, col, &info};
    }
    if (!run) return;
    write_col(out, sheet, style_count, *run);
    out += "</cols>";
}

}  // namespace

void write_head(std::string& out, const Sheet& sheet, const Prepared& prepared, bool selected,
                std::size_t style_count) {
    out += xml::DECLARATION;
    out += "<worksheet xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    out += "\" xmlns:r=\"";
    out += write::uri::RELATIONSHIPS;
    out += "\">";
    sheet_pr(out, sheet);
    dimension(out, sheet, prepared);
    views(out, sheet, selected);
    format_pr(out, sheet);
    cols(out, sheet, style_count);
}

}  // namespace orlith_xlsx::sheet_write
