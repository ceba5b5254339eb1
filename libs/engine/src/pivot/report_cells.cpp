#include "report_cells.h"

#include <algorithm>
#include <unordered_map>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_engine::pivot {
namespace {

using orlith_model::cell::Cell;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Fill;
using orlith_model::style::HAlign;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::style::StyleId;

constexpr float MAX_NEED = 320.0f;
constexpr float PADDING = 14.0f;
constexpr float INDENT_STEP = 9.0f;
constexpr std::uint8_t MAX_INDENT = 15;

Fill solid(Color color) { return Fill{PatternType::Solid, color, Color::Auto()}; }
BorderLine thin(Color color) { return BorderLine{BorderStyle::Thin, color}; }

Style row_style(RowKind kind, bool last_header, bool first_cell, const Look& look) {
    Style s;
    switch (kind) {
        case RowKind::PageRow:
            s.fill = solid(look.page_fill);
            s.font.bold = first_cell;
            break;
        case RowKind::HeaderRow:
            s.font.bold = true;
            s.fill = solid(look.header_fill);
            s.font.color = look.header_font;
            if (last_header) s.borders.bottom = thin(look.border);
            break;
        case RowKind::GroupRow:
        case RowKind::SubtotalRow:
            s.font.bold = true;
            break;
        case RowKind::GrandTotalRow:
            s.font.bold = true;
            s.borders.top = thin(look.border);
            break;
        case RowKind::HintRow:
            s.font.italic = true;
            s.font.color = Color::Theme(1, 500);
            break;
        case RowKind::PlainRow:
        case RowKind::GapRow:
            break;
    }
    return s;
}

void apply_cell(Style& s, const OutCell& cell) {
    const bool label = cell.style == CellStyle::RowLabel || cell.style == CellStyle::ColumnLabel;
    const bool total = cell.style == CellStyle::Subtotal || cell.style == CellStyle::GrandTotal;
    if (label || (total && !cell.value.is_number())) s.align.h = HAlign::Left;
    s.align.indent = std::min(cell.indent, MAX_INDENT);
    if (!cell.format.view().empty()) s.num_fmt = orlith_model::style::NumFmt(cell.format);
}

// What measuring a cell needs of its style, worked out once per style.
struct Measure {
    orlith_numfmt::NumberFormat format;
    float size;
    bool bold;
    float indent;
};

}  // namespace

ReportCells report_cells(orlith_model::workbook::Workbook& wb, const Output& output, std::string_view pivot_style,
                         orlith_core::addr::CellRef top_left) {
    const Look colours = look(pivot_style);
    const auto last_header = [&]() -> std::size_t {
        const auto it = std::find(output.kinds.rbegin(), output.kinds.rend(), RowKind::HeaderRow);
        return it == output.kinds.rend() ? output.kinds.size() : output.kinds.size() - 1 - (it - output.kinds.rbegin());
    }();
    std::unordered_map<Style, StyleId> ids;
    std::unordered_map<StyleId, Measure> measures;
    ReportCells out;
    out.needs.assign(output.width, 0.0f);
    for (std::size_t r = 0; r < output.kinds.size(); ++r) {
        const RowKind kind = output.kinds[r];
        if (kind == RowKind::GapRow) continue;
        const bool skips_empty = kind == RowKind::PageRow || kind == RowKind::HintRow;
        const auto row = output.row(r);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const OutCell& cell = row[c];
            if (skips_empty && cell.value.is_empty()) continue;
            Style style = row_style(kind, r == last_header, c == 0, colours);
            apply_cell(style, cell);
            auto [slot, fresh] = ids.try_emplace(style, 0);
            if (fresh) slot->second = wb.styles.intern(style);
            const StyleId id = slot->second;
            if (id == 0 && cell.value.is_empty()) continue;
            const orlith_core::addr::CellRef at{static_cast<std::uint32_t>(top_left.row + r),
                                                static_cast<std::uint32_t>(top_left.col + c)};
            out.cells.emplace_back(at, Cell{cell.value, {}, id});
            if (cell.value.is_empty()) continue;
            auto m = measures.find(id);
            if (m == measures.end()) {
                const Style& s = wb.styles.get(id);
                m = measures
                        .emplace(id, Measure{display::parsed(s.num_fmt.code()), s.font.size, s.font.bold,
                                             static_cast<float>(s.align.indent)})
                        .first;
            }
            const Measure& how = m->second;
            const auto text = orlith_numfmt::format_value(cell.value, how.format, wb.date_system).text;
            const float need = std::min(
                cmd::format::approx_text_width(text, how.bold, how.size) + INDENT_STEP * how.indent + PADDING, MAX_NEED);
            out.needs[c] = std::max(out.needs[c], need);
        }
    }
    return out;
}

}  // namespace orlith_engine::pivot
