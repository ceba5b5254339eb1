/*
 * Paints the sheet as separate sheets of paper: the shade behind them, then for each visible page
 * its shadow, paper, cells and selection. paint_pages makes a PagePainter for one pass, and its
 * page method cuts the page's band of rows and columns down to what is in view. The returned
 * pieces tell which cells were placed where on screen. The painter's clip is shared state: it is
 * narrowed for each layer, and the order of the layers decides what covers what.
 */
#include "orlith_ui/paper_view/pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/grid/paint_quadrant.h"
#include "orlith_ui/grid/paint_selection.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/axis.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/font_set.h"

namespace orlith_ui::paper_view {

namespace {

using orlith_pages::PageGrid;

constexpr gui::Vec2 SHADOW_OFFSET{1.5f, 2.0f};
constexpr gui::Rgba HINT_TEXT = gui::Rgba::opaque(0x969696);
constexpr float SELECTION_BLEED = 3;

// Written as a negation so that inverted rectangles and NaN edges count as empty too.
bool empty(gui::Rect r) noexcept { return !(r.max.x > r.min.x && r.max.y > r.min.y); }

// The paper at 75 % opacity: every premultiplied channel scaled alike.
gui::Rgba veil(gui::Rgba paper) noexcept {
    // Adding 0.5 before the cast rounds to nearest: 200 gives 150, 5 gives 3.75 and so 4.
    const auto scaled = [](std::uint8_t c) { return static_cast<std::uint8_t>(c * 0.75 + 0.5); };
    return {scaled(paper.r), scaled(paper.g), scaled(paper.b), scaled(paper.a)};
}

struct Lines {
    std::uint32_t first = 0, last = 0;
};

// Holds references to its arguments and is meant for a single paint call, which moves pieces_ out
// at the end.
class PagePainter {
public:
    PagePainter(const SheetApp& app, gui::Painter& painter, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet,
                const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                const orlith_engine::selection::Selection& selection, gui::Rect glide_rect,
                const theme::Tokens& tokens)
        : app_(app), painter_(painter), geo_(geo), grid_(**geo.page), sheet_(sheet), book_(book),
          sheet_index_(sheet_index), selection_(selection), glide_rect_(glide_rect), tokens_(tokens),
          clip_(gui::intersect(painter.clip(), geo.cells)),
          across_(Axis::across(geo)),
          down_(Axis::down(geo)) {}

    std::vector<PageCells> paint() {
        // The caller's clip is saved here and restored after the last page.
        const gui::Rect outer = painter_.clip();
        painter_.set_clip(clip_);
        painter_.rect(geo_.cells, tokens_.shade);
        visit_pages(geo_, across_, down_, MAX_VISITED_PAGES, [&](std::size_t r, std::size_t c) { page(r, c); });
        painter_.set_clip(outer);
        return std::move(pieces_);
    }

private:
    void page(std::size_t r, std::size_t c) {
        const double left = across_.page_start(c), top = down_.page_start(r);
        const gui::Rect paper{{across_.screen(left), down_.screen(top)},
                              {across_.screen(left + across_.paper), down_.screen(top + down_.paper)}};
        if (empty(gui::intersect(paper, clip_))) return;
        // The shadow goes down before the paper, which covers all but a strip at the right and
        // bottom.
        painter_.rect({{paper.min.x + SHADOW_OFFSET.x, paper.min.y + SHADOW_OFFSET.y},
                       {paper.max.x + SHADOW_OFFSET.x, paper.max.y + SHADOW_OFFSET.y}},
                      tokens_.shadow);
        painter_.rect(paper, tokens_.cell_bg);

        const double cells_left = left + across_.margin_before, cells_top = top + down_.margin_before;
        // The part of the page inside its margins that is also in view; a page showing just its
        // margins ends at the next test, with paper but no cells.
        const gui::Rect area = gui::intersect(
            {{across_.screen(cells_left), down_.screen(cells_top)},
             {across_.screen(cells_left + across_.cells_extent()), down_.screen(cells_top + down_.cells_extent())}},
            clip_);
        if (empty(area)) return;
        // The far edge is probed half a unit inside: if the area ends at 200, exactly where row 10
        // begins, 199.5 still finds row 9 and row 10 is not pulled in.
        const Lines rows = lines(grid_.row_bands[r], geo_.row_at(area.min.y), geo_.row_at(area.max.y - 0.5f));
        const Lines cols = lines(grid_.col_bands[c], geo_.col_at(area.min.x), geo_.col_at(area.max.x - 0.5f));
        // The page's band and the lines in view may not meet, which lines() reports as first >
        // last.
        if (rows.first > rows.last || cols.first > cols.last) return;
        pieces_.push_back({rows.first, rows.last, cols.first, cols.last, area});
        // The piece is already recorded at this point; beyond the limit a page keeps its plain
        // paper, and its cells and selection are not painted.
        if (pieces_.size() > MAX_PAINTED_PAGES) return;

        // Cells are cut off at the page's own area, so nothing they draw runs into the margins.
        painter_.set_clip(area);
        grid::paint_quadrant(painter_, geo_, book_, sheet_index_, sheet_, rows.first, rows.last, cols.first,
                             cols.last, cf_cache_, tokens_);
        // A page outside the print range in either direction gets the hint. It comes before the
        // selection so that the veil does not dim it.
        if (!printed(grid_.print_row_bands, r) || !printed(grid_.print_col_bands, c)) add_data_hint(area);
        // The clip is widened by 3 so that a selection border along the edge of the page is not
        // cut in half, but still stays inside the cells of the view.
        painter_.set_clip(gui::intersect(gui::grown(area, SELECTION_BLEED), clip_));
        grid::paint_selection(painter_, geo_, sheet_, selection_, glide_rect_, tokens_, app_, rows.first, rows.last,
                              cols.first, cols.last);
        // The next page needs the full clip again for its shadow and paper.
        painter_.set_clip(clip_);
    }

    static Lines lines(const PageGrid::Band& band, std::uint32_t at_first, std::uint32_t at_last) noexcept {
        // May give first > last when the ranges do not meet; the caller tests for it.
        return {std::max(band.first, at_first), std::min(band.second, at_last)};
    }

    static bool printed(std::pair<std::size_t, std::size_t> bands, std::size_t page) noexcept {
        // Both ends are inclusive.
        return page >= bands.first && page <= bands.second;
    }

    void add_data_hint(gui::Rect area) {
        painter_.rect(area, veil(tokens_.cell_bg));
        // The size is 14 at scale 0.8 and follows the zoom between 8 and 22: scale 1 gives 17.5.
        const float size = std::clamp(14 * geo_.scale / 0.8f, 8.0f, 22.0f);
        painter_.text({.pos = {(area.min.x + area.max.x) / 2, (area.min.y + area.max.y) / 2},
                       .text = std::string(i18n::current().tr("Click to add data")),
                       .font = theme::ui_font(size),
                       .color = HINT_TEXT,
                       .anchor = {0.5f, 0.5f}});
    }

    const SheetApp& app_;
    gui::Painter& painter_;
    const grid::Geo& geo_;
    const PageGrid& grid_;
    const orlith_model::sheet::Sheet& sheet_;
    const orlith_model::workbook::Workbook& book_;
    std::size_t sheet_index_;
    const orlith_engine::selection::Selection& selection_;
    gui::Rect glide_rect_;
    const theme::Tokens& tokens_;
    gui::Rect clip_;  // the cell rectangle within the painter's clip
    Axis across_;
    Axis down_;
    // One cache serves all pages of the pass.
    orlith_engine::cf::CfCache cf_cache_;
    std::vector<PageCells> pieces_;
};

}  // namespace

std::vector<PageCells> paint_pages(const SheetApp& app, gui::Painter& painter, const grid::Geo& geo,
                                   const orlith_model::sheet::Sheet& sheet,
                                   const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                                   const orlith_engine::selection::Selection& selection, gui::Rect glide_rect,
                                   const theme::Tokens& tokens) {
    // The constructor dereferences geo.page, so a view without pages has to stop here.
    if (!geo.page) return {};
    return PagePainter(app, painter, geo, sheet, book, sheet_index, selection, glide_rect, tokens).paint();
}

}  // namespace orlith_ui::paper_view
