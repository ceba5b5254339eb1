/*
 * Turns a cell's style into an inline CSS list and escapes text for HTML. The page writer and the
 * clipboard writer both call html_cell_css for each cell they open. Only the page writer uses esc;
 * the clipboard writer escapes its own text because it also replaces line breaks.
 */
#include "orlith_engine/io/html.h"

namespace orlith_engine::io {

namespace {

using orlith_model::style::Color;
using orlith_model::style::HAlign;
using orlith_model::style::PatternType;

void append_color(std::string& out, std::string_view property, const Color& color,
                  const orlith_model::style::Theme& theme) {
    const auto rgb = color.resolve(theme);
    // A color that does not resolve leaves the whole property out, so the table's own default
    // applies.
    if (!rgb) return;
    constexpr char digits[] = "0123456789ABCDEF";
    out.append(property).append(":#");
    for (const std::uint8_t channel : {rgb->r, rgb->g, rgb->b}) {
        // High nibble first, so a channel always takes two digits: 0x0A gives "0A".
        out += digits[channel >> 4];
        out += digits[channel & 0xF];
    }
    out += ';';
}

const char* alignment(HAlign h, bool number) noexcept {
    switch (h) {
        case HAlign::Left: return "left";
        case HAlign::Center: return "center";
        case HAlign::Right: return "right";
        // Alignments without a fixed side follow the value: numbers right, everything else left.
        default: return number ? "right" : "left";
    }
}

}  // namespace

std::string html_cell_css(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const auto& style = wb.styles.get(sheet.style_id(row, col));
    std::string out;
    if (style.font.bold) out += "font-weight:bold;";
    if (style.font.italic) out += "font-style:italic;";
    append_color(out, "color", style.font.color, wb.theme);
    // A patterned fill is shown as a flat area in its foreground color.
    if (style.fill.pattern != PatternType::None) append_color(out, "background", style.fill.fg, wb.theme);
    out.append("text-align:").append(alignment(style.align.h, sheet.value(row, col).is_number())).append(";");
    return out;
}

std::string esc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace orlith_engine::io
