/*
 * Draws a sheet's print pages over its cells: the space outside the paged area is dimmed, and each
 * page gets a dashed outline and a large number. The ranges come as JSON from the
 * "file.printPreview" command. page_list picks out those of one sheet, and cached_page_list keeps
 * the outcome in the app until the document, its generation, the workbook or the active sheet
 * changes. paint_pages works from the finished list alone.
 */
#include "orlith_ui/grid/page_break.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::RangeRef;

constexpr gui::Rgba DIM{0, 0, 0, 70};
constexpr gui::Rgba BLUE = gui::Rgba::opaque(0x2E6FD8);
constexpr gui::Rgba LABEL{0, 0, 0, 45};
constexpr float PAGE_LINE = 2;
constexpr float AREA_LINE = 3;
constexpr gui::Dash PAGE_DASH{6, 3, 0};
constexpr float LABEL_MIN = 14;
constexpr float LABEL_MAX = 72;

}  // namespace

// An entry with a missing or mistyped field, another sheet's name or an unreadable range is
// dropped alone; the rest of the list still counts.
PageList page_list(const nlohmann::json& result, std::string_view sheet_name) {
    PageList pages;
    if (!result.is_object()) return pages;
    const auto list = result.find("pageList");
    if (list == result.end() || !list->is_array()) return pages;
    for (const nlohmann::json& page : *list) {
        if (!page.is_object()) continue;
        const auto sheet = page.find("sheet");
        const auto range = page.find("range");
        const auto number = page.find("page");
        if (sheet == page.end() || !sheet->is_string() || sheet->get_ref<const std::string&>() != sheet_name) continue;
        if (range == page.end() || !range->is_string()) continue;
        // Only a whole number written without fraction or exponent.
        if (number == page.end() || !number->is_number_unsigned()) continue;
        const auto parsed = RangeRef::parse(range->get_ref<const std::string&>());
        if (!parsed) continue;
        pages.emplace_back(*parsed, static_cast<std::uint32_t>(number->get<std::uint64_t>()));
    }
    return pages;
}

const PageList& cached_page_list(SheetApp& app) {
    static const PageList none;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return none;
    const auto index = static_cast<std::uint32_t>(doc->wb->active_sheet);
    auto& cache = app.page_list_cache;
    if (cache && cache->doc == doc->uid && cache->generation == doc->generation && cache->workbook == &doc->wb.get() &&
        cache->sheet == index)
        return cache->pages;
    const auto* sheet = doc->wb->sheet(index);
    // The name is copied here and the document fetched again after the run, so nothing below
    // relies on pointers taken before the command.
    const std::string name = sheet ? sheet->name : std::string();
    // A failed preview shows the normal view; the next change asks again.
    const auto result = app.session.run("file.printPreview", nlohmann::json::object());
    const auto* after = app.session.active_doc();
    if (after == nullptr) return none;
    // Stamped with the generation read after the run, so a run that raises it does not make the
    // new entry stale at once. A failure is stored as an empty list under the same key, which
    // keeps later calls from repeating it.
    cache = PageListCache{after->uid, after->generation, &after->wb.get(), index,
                          result ? page_list(*result, name) : PageList{}};
    return cache->pages;
}

void paint_pages(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                 const PageList& pages) {
    if (pages.empty()) return;
    RangeRef all = pages.front().first;
    for (const auto& [r, number] : pages) {
        all.start.row = std::min(all.start.row, r.start.row);
        all.start.col = std::min(all.start.col, r.start.col);
        all.end.row = std::max(all.end.row, r.end.row);
        all.end.col = std::max(all.end.col, r.end.col);
    }
    const gui::Rect a = geo.range_rect(sheet, all);
    const gui::Rect c = painter.clip();
    const auto dim = [&](gui::Rect band) {
        if (band.width() > 0 && band.height() > 0) painter.rect(band, DIM);
    };
    // The side bands span only the height of the area, so no spot is dimmed twice. An area edge
    // beyond the clip gives a negative size, which dim() drops: clip top 0 and area top -50 make a
    // height of -50.
    dim({c.min, {c.max.x, a.min.y}});
    dim({{c.min.x, a.max.y}, c.max});
    dim({{c.min.x, a.min.y}, {a.min.x, a.max.y}});
    dim({{a.max.x, a.min.y}, {c.max.x, a.max.y}});
    for (const auto& [r, number] : pages) {
        const gui::Rect p = geo.range_rect(sheet, r);
        if (!gui::touch(p, c)) continue;
        painter.path({p.min, {p.max.x, p.min.y}, p.max, {p.min.x, p.max.y}, p.min}, false, BLUE, PAGE_LINE,
                     PAGE_DASH);
        // A sixth of the shorter side, within limits: 300 gives 50, 60 gives 10 and is raised to
        // 14, 600 gives 100 and is cut to 72.
        const float size = std::clamp(std::min(p.width(), p.height()) / 6, LABEL_MIN, LABEL_MAX);
        painter.text({.pos = {(p.min.x + p.max.x) / 2, (p.min.y + p.max.y) / 2},
                      .text = fmt::format("Page {}", number),
                      .font = {"ui-bold", size},
                      .color = LABEL,
                      .wrap_width = 0,
                      .align = gui::TextAlign::Center,
                      .rotation = 0,
                      .anchor = {0.5f, 0.5f}});
    }
    // Comes after the pages so that the solid outline lies over their dashes along the outer edge.
    painter.rect(a, std::nullopt, BLUE, AREA_LINE);
}

}  // namespace orlith_ui::grid
