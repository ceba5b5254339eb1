#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/display.h"
#include "orlith_engine/doc_state.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/font_set.h"
#include "json_text.h"

namespace orlith_ui::backstage {

namespace {

using nlohmann::json;
using orlith_model::sheet::Sheet;

constexpr std::uint32_t MAX_ROWS = 201, MAX_COLUMNS = 61;
constexpr float POINTS_PER_INCH = 72;

std::optional<float> finite_number(const json& entry, const char* key) {
    if (!entry.is_object()) return std::nullopt;
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

const Sheet* sheet_named(const orlith_model::workbook::Workbook& book, std::string_view name) {
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet* sheet = book.sheet(i);
        if (sheet != nullptr && orlith_core::utf8::eq_ignore_ascii_case(sheet->name, name)) return sheet;
    }
    return nullptr;
}

float margin(float inches, float fallback) { return std::clamp(std::isfinite(inches) ? inches : fallback, 0.0f, 3.0f); }

bool empty(gui::Rect r) { return !(r.min.x < r.max.x) || !(r.min.y < r.max.y); }

struct Column {
    std::uint32_t col;
    float left, width;
};

}  // namespace

Paper paper_size(const json& entry) {
    Paper paper;
    const auto width = finite_number(entry, "width");
    const auto height = finite_number(entry, "height");
    if (width && height && *width > 1 && *height > 1) {
        paper.width = *width;
        paper.height = *height;
    }
    if (const auto scale = finite_number(entry, "scale"); scale && *scale > 0) paper.scale = *scale;
    return paper;
}

float preview_scale(const Paper& paper) { return std::min(440 / paper.width, 520 / paper.height); }

json print_params(const PrintOptions& options) {
    json params = {{"sheets", options.whole_workbook ? "all" : "active"}};
    if (options.fit_to_page) params["fitToPage"] = true;
    return params;
}

std::span<const json> preview_pages(PrintOptions& options, const orlith_engine::DocState& doc,
                                    const PreviewRunner& run) {
    const PreviewKey key{doc.uid, doc.generation, &doc.wb.get(), options.whole_workbook, options.fit_to_page};
    if (!options.preview || options.preview->first != key) options.preview.emplace(key, run(print_params(options)));
    const json& value = options.preview->second;
    if (!value.is_object()) return {};
    const auto pages = value.find("pageList");
    if (pages == value.end() || !pages->is_array()) return {};
    return pages->get_ref<const json::array_t&>();
}

void paint_page(gui::Painter& painter, gui::Rect box, const json& entry, const orlith_model::workbook::Workbook& book,
                const theme::Tokens& tokens, float paper_width) {
    const auto range = orlith_core::addr::RangeRef::parse(text_member(entry, "range"));
    if (!range || !entry.is_object()) return;
    const Sheet* sheet = sheet_named(book, text_member(entry, "sheet"));
    if (sheet == nullptr || !(paper_width > 0)) return;

    const float s = box.width() / paper_width;
    const auto& m = sheet->print.margins;
    const float inch = POINTS_PER_INCH * s;
    const gui::Rect area{{box.min.x + margin(m[0], 0.7f) * inch, box.min.y + margin(m[2], 0.75f) * inch},
                         {box.max.x - margin(m[1], 0.7f) * inch, box.max.y - margin(m[3], 0.75f) * inch}};
    if (empty(area)) return;
    const float z = std::clamp(paper_size(entry).scale / 100, 0.1f, 4.0f);
    const float k = 0.75f * s * z;
    const gui::FontId font = theme::ui_font(std::min(14.0f, std::max(3.0f, 11 * s * z)));
    const gui::TextLayout layout(font);

    std::vector<Column> columns;
    const std::uint32_t first_col = range->start.col;
    const std::uint32_t last_col = std::min<std::uint64_t>(std::uint64_t{first_col} + MAX_COLUMNS - 1, range->end.col);
    float x = area.min.x;
    for (std::uint32_t col = first_col; col <= last_col; ++col) {
        const float width = sheet->col_width(col) * k;
        if (!(width > 0)) continue;
        if (x >= area.max.x) break;
        columns.push_back({col, x, width});
        x += width;
    }

    const gui::Rect saved_clip = painter.clip();
    const gui::Rect page_clip = gui::intersect(area, saved_clip);
    const std::uint32_t first_row = range->start.row;
    const std::uint32_t last_row = std::min<std::uint64_t>(std::uint64_t{first_row} + MAX_ROWS - 1, range->end.row);
    float y = area.min.y;
    for (std::uint32_t row = first_row; row <= last_row; ++row) {
        const float height = sheet->row_height(row) * k;
        if (!(height > 0)) continue;
        if (y >= area.max.y) break;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const Column& column = columns[j];
            std::string text = orlith_engine::display::cell_text(book, *sheet, row, column.col);
            if (text.empty()) continue;
            const bool number = sheet->value(row, column.col).is_number();
            float right = column.left + column.width;
            if (!number)
                for (std::size_t next = j + 1; next < columns.size(); ++next) {
                    if (!sheet->value(row, columns[next].col).is_empty()) break;
                    right += columns[next].width;
                }
            const gui::Rect clip = gui::intersect({{column.left, y}, {right, y + height}}, page_clip);
            if (empty(clip)) continue;
            const gui::Vec2 size = layout.size(text, 0);
            const float left = number ? column.left + column.width - 1 - size.x : column.left + 1;
            painter.set_clip(clip);
            painter.text({.pos = {left, y + height / 2 - size.y / 2}, .text = std::move(text), .font = font,
                          .color = tokens.black});
        }
        y += height;
    }
    painter.set_clip(saved_clip);
}

}  // namespace orlith_ui::backstage
