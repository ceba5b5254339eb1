#include "orlith_ui/gui/rect.h"
#include "orlith_ui/grid/show.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/editor/probes.h"
#include "orlith_ui/grid/active_cell_node.h"
#include "orlith_ui/grid/coalesce_undo.h"
#include "orlith_ui/grid/editor_box.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/headings.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/interact.h"
#include "orlith_ui/grid/menus.h"
#include "orlith_ui/grid/mirror.h"
#include "orlith_ui/grid/overlays.h"
#include "orlith_ui/grid/page_break.h"
#include "orlith_ui/grid/paint_quadrant.h"
#include "orlith_ui/grid/paint_selection.h"
#include "orlith_ui/grid/panes.h"
#include "orlith_ui/grid/scroll.h"
#include "orlith_ui/grid/scrollbars.h"
#include "orlith_ui/grid/zoom_glide.h"
#include "object_gestures.h"
#include "orlith_ui/cell_pictures/cell_pictures.h"
#include "orlith_ui/chartview/paint_objects.h"
#include "orlith_ui/text_box/show.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/outline/outline.h"
#include "orlith_ui/paper_view/geometry.h"
#include "orlith_ui/paper_view/headers_footers.h"
#include "orlith_ui/paper_view/interact.h"
#include "orlith_ui/paper_view/margins.h"
#include "orlith_ui/paper_view/pages.h"
#include "orlith_ui/paper_view/rulers.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::CellRef;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr float STRIP = 14;
constexpr float REVEAL_MARGIN = 2;
// The page layout view's limit on an axis its pages do not cover yet: they grow as the view moves.
constexpr float UNCOVERED_LIMIT = 1e9f;
constexpr double MARQUEE_STEP_S = 0.12;
constexpr gui::Rgba FREEZE_LINE = gui::Rgba::opaque(0x969696);

float round_32(float v) { return std::round(v * 32) / 32; }

const Sheet* active_sheet(const orlith_engine::DocState& doc) {
    return doc.wb->sheet(static_cast<std::size_t>(doc.wb->active_sheet));
}

std::uint16_t shown_zoom(const Sheet& sheet) { return std::clamp<std::uint16_t>(sheet.zoom, 10, 400); }

bool page_layout(const Sheet& sheet) { return sheet.view == orlith_model::sheet::SheetViewMode::PageLayout; }

// What the frame's geometry is made from besides the scroll offsets.
struct Layout {
    gui::Rect grid_rect;
    float ruler = 0;  // the rulers' band, page layout view only
};

Layout layout_of(const SheetApp& app, const Sheet& sheet, gui::Rect grid_rect) {
    return {grid_rect, page_layout(sheet) && !app.session.ruler_hidden ? paper_view::RULER_BAND : 0.0f};
}

// The grid rect less the rulers' band along the top and the leading side.
gui::Rect ruler_rect(const Layout& layout, bool rtl) {
    gui::Rect r = layout.grid_rect;
    r.min.y = std::min(r.min.y + layout.ruler, r.max.y);
    if (rtl) {
        r.max.x = std::max(r.max.x - layout.ruler, r.min.x);
    } else {
        r.min.x = std::min(r.min.x + layout.ruler, r.max.x);
    }
    return r;
}

// The normal views measure the sheet; the page layout view lays it out in pages,
// or measures it as the normal view when it cannot.
Geo make_geo(SheetApp& app, const Workbook& book, std::uint32_t index, const Layout& layout, float x, float y) {
    const Sheet& sheet = *book.sheet(index);
    if (!page_layout(sheet)) return Geo::make(sheet, layout.grid_rect, x, y);
    const gui::Rect rulers = ruler_rect(layout, sheet.right_to_left);
    const Geo plain = Geo::make(sheet, rulers, x, y);
    auto page = paper_view::grid_for(app, book, index, plain.cells.width(), plain.cells.height(), x, y,
                                     orlith_pages::PageGrid::build);
    if (!page) return Geo::make(sheet, layout.grid_rect, x, y);
    const auto build = orlith_pages::PageGrid::build;
    return Geo::paged(sheet, rulers, paper_view::with_dragged_margin(app, book, index, std::move(*page), build), x, y);
}

// Pages end where the page geometry reaches the sheet's last line; short of that the
// geometry grows as the view moves, so the axis has no limit yet.
ScrollLimits paged_limits(const Geo& geo) {
    if (!geo.page) return {UNCOVERED_LIMIT, UNCOVERED_LIMIT};
    const orlith_pages::PageGrid& g = **geo.page;
    const auto limit = [&](bool to_end, double paper, std::size_t pages, float extent) {
        if (!to_end) return UNCOVERED_LIMIT;
        const double end = (paper + g.gap) * static_cast<double>(pages) + g.gap - extent / geo.scale;
        return static_cast<float>(std::clamp(end, 0.0, double{UNCOVERED_LIMIT}));
    };
    return {limit(g.cols_to_end, g.paper.first, g.col_bands.size(), geo.cells.width()),
            limit(g.rows_to_end, g.paper.second, g.row_bands.size(), geo.cells.height())};
}

void wheel(SheetApp& app, const editor::GridInput& in, const Layout& layout, std::uint64_t doc, std::uint32_t index,
           float& x, float& y) {
    const orlith_engine::WorkbookHandle book = app.session.active_doc()->wb;
    const Sheet& sheet = *book->sheet(index);
    if (in.zoom == 1.0f) {
        if (in.scroll_x == 0 && in.scroll_y == 0) return;
        const float s = page_layout(sheet) ? make_geo(app, *book, index, layout, x, y).scale
                                           : static_cast<float>(shown_zoom(sheet)) / 100 * 0.8f;
        float dx = sheet.right_to_left ? -in.scroll_x : in.scroll_x;
        float dy = in.scroll_y;
        if (in.modifiers.shift && in.scroll_x == 0) std::swap(dx, dy);
        x -= dx / s;
        y -= dy / s;
        return;
    }
    // One wheel line is one step.
    const double n = std::log(static_cast<double>(in.zoom)) / gui::ZOOM_PER_WHEEL_LINE;
    take_zoom_input(app.zoom_glide, {doc, index, shown_zoom(sheet)}, static_cast<float>(n), in.time);
}

// Animations run unless a control request waits for a frame: it must see where things end.
bool animations_on(const SheetApp& app) {
    return app.state.animations && app.shots.pending_shots.empty() && app.shots.shot_replies.empty() &&
           app.pending_input.empty();
}

// Runs the glide's zoom; one glide leaves one undo step however many frames it takes.
void glide(SheetApp& app, gui::Context& ctx, const Sheet& sheet, std::uint64_t doc, std::uint32_t index) {
    const bool animate = animations_on(app);
    const auto z = glide_zoom(app.zoom_glide, {doc, index, shown_zoom(sheet)}, ctx.input.time, ctx.input.time_step,
                              animate);
    if (!z) return;
    // A failure leaves the zoom where it is; the glide stops next frame.
    (void)app.session.run("view.zoom", {{"percent", *z}});
    coalesce_last_undo(app.session);
    ctx.request_repaint();
}

// The cell to bring into view: the moving corner when extending, the pointed cell while pointing.
CellRef reveal_target(const SheetApp& app, const orlith_engine::selection::Selection& sel) {
    CellRef target = sel.active;
    if (app.grid.reveal_extend && !sel.ranges.empty()) {
        const auto& r = sel.ranges.back();
        target.row = sel.active.row == r.start.row ? r.end.row : r.start.row;
        target.col = sel.active.col == r.start.col ? r.end.col : r.start.col;
    }
    if (app.editor && app.editor->point_anchor) target = *app.editor->point_anchor;
    return target;
}

void reveal(const Geo& geo, const Sheet& sheet, CellRef target, float& x, float& y) {
    const gui::Rect r = geo.cell_rect(sheet, target.row, target.col);
    const gui::Rect& c = geo.cells;
    if (target.row >= geo.frozen_rows) {
        const float top = c.min.y + geo.frozen_height;
        if (top > r.min.y) {
            y -= (top - r.min.y) / geo.scale;
        } else if (r.max.y > c.max.y - REVEAL_MARGIN) {
            y += (r.max.y - c.max.y + REVEAL_MARGIN) / geo.scale;
        }
    }
    if (target.col >= geo.frozen_cols) {
        const float left = c.min.x + geo.frozen_width;
        if (left > r.min.x) {
            x -= (left - r.min.x) / geo.scale;
        } else if (r.max.x > c.max.x - REVEAL_MARGIN) {
            // A cell wider than the pane keeps its left edge in view.
            x += std::min((r.max.x - c.max.x + REVEAL_MARGIN) / geo.scale, (r.min.x - left) / geo.scale);
        }
    }
    x = std::max(x, 0.0f);
    y = std::max(y, 0.0f);
}

// Where the selection outline is drawn: the last range, else the active cell, sliding there.
gui::Rect glide_rect(SheetApp& app, gui::Context& ctx, const Geo& geo, const Sheet& sheet, std::uint32_t index,
                     const orlith_engine::selection::Selection& sel) {
    const orlith_core::addr::RangeRef subject =
        sel.ranges.empty() ? orlith_core::addr::RangeRef{sel.active, sel.active} : sel.ranges.back();
    const gui::Rect first = geo.cell_rect(sheet, subject.start.row, subject.start.col);
    const gui::Rect last = geo.cell_rect(sheet, subject.end.row, subject.end.col);
    const auto* doc = app.session.active_doc();
    const gui::Rect drawn = app.selection_glide.frame({.doc = doc ? doc->uid : 0,
                                                       .sheet = index,
                                                       .range = subject,
                                                       .target = {first.min, last.max},
                                                       .view = geo.cells,
                                                       .now = ctx.input.time,
                                                       .frame_number = ctx.frame_number,
                                                       .animate = animations_on(app)});
    if (app.selection_glide.moving) ctx.request_repaint();
    return drawn;
}

OverlayPopups overlays(const SheetApp& app, gui::Painter& painter, const Geo& geo, const Sheet& sheet,
                       const orlith_engine::selection::Selection& sel) {
    const OverlayFacts facts{.geo = geo,
                             .sheet = sheet,
                             .selection = sel,
                             .editing = app.editor.has_value(),
                             .gesture_idle = std::holds_alternative<GridGesture::None>(app.grid.gesture),
                             .show_all_notes = app.session.show_all_notes,
                             .hover = app.grid.hover_cell,
                             .list_picker = app.grid.list_picker,
                             .trace_arrows = app.trace_arrows ? &*app.trace_arrows : nullptr};
    return paint_overlays(painter, facts);
}

OverlayPopups paint(SheetApp& app, gui::Context& ctx, gui::Painter& painter, const Geo& geo,
                    const orlith_model::workbook::Workbook& book,
                    std::uint32_t index, const Sheet& sheet, const orlith_engine::selection::Selection& sel,
                    const theme::Tokens& tokens, std::optional<gui::Vec2> pointer) {
    const gui::Rect& rect = *app.grid_rect;
    cell_pictures::forget_gone(ctx);
    painter.set_clip(rect);
    painter.rect(rect, tokens.cell_bg);
    const std::size_t marker = painter.len();
    painter.path({}, false, {});
    const gui::Rect glide = glide_rect(app, ctx, geo, sheet, index, sel);
    // Pages paint their own cells; their cell areas stand in for the quadrants in the headings.
    const std::vector<Pane> panes =
        geo.page ? paper_view::paint_pages(app, painter, geo, sheet, book, index, sel, glide, tokens) : quadrants(geo);
    const std::span<const Pane> quadrant_panes = geo.page ? std::span<const Pane>() : std::span<const Pane>(panes);
    orlith_engine::cf::CfCache cf_cache;
    for (const Pane& pane : quadrant_panes) {
        painter.set_clip(gui::intersect(pane.rect, rect));
        paint_quadrant(painter, geo, book, index, sheet, pane.first_row, pane.last_row, pane.first_col,
                       pane.last_col, cf_cache, tokens, &ctx);
        paint_selection(painter, geo, sheet, sel, glide, tokens, app, pane.first_row, pane.last_row,
                        pane.first_col, pane.last_col);
    }
    painter.set_clip(gui::intersect(geo.cells, rect));
    if (geo.page)
        paper_view::paint_headers_footers(app, painter, geo, book, index, sheet,
                                          pointer ? std::optional(mirrored(geo, *pointer)) : std::nullopt);
    std::vector<ObjectRange> objects;
    for (const auto& painted : chartview::paint_objects(app, ctx, painter, geo, book, index, sheet, tokens))
        objects.push_back({painted.first, painted.last, painted.rect.min.x, painted.rect.width()});
    painter.set_clip(rect);
    const gui::Rect& c = geo.cells;
    if (geo.frozen_rows > 0) {
        const float y = c.min.y + geo.frozen_height;
        painter.line({c.min.x, y}, {c.max.x, y}, FREEZE_LINE);
    }
    if (geo.frozen_cols > 0) {
        const float x = c.min.x + geo.frozen_width;
        painter.line({x, c.min.y}, {x, c.max.y}, FREEZE_LINE);
    }
    OverlayPopups popups = overlays(app, painter, geo, sheet, sel);
    if (sheet.view == orlith_model::sheet::SheetViewMode::PageBreakPreview)
        paint_pages(painter, geo, sheet, cached_page_list(app));
    if (sheet.show_headings) paint_headings(painter, geo, panes, sel.ranges, app.grid.gesture, tokens);
    outline::paint(painter, geo, sheet, tokens);
    if (geo.rtl) {
        painter.path({}, false, {});
        mirror_painted(painter, marker, geo.rect.min.x + geo.rect.max.x, objects);
    }
    paper_view::paint_rulers(painter, rect, geo, tokens);
    return popups;
}

void copy_marquee(SheetApp& app, gui::Context& ctx) {
    if (!app.session.clipboard) return;
    const double phase = std::fmod(ctx.input.time / MARQUEE_STEP_S, 8.0);
    app.copy_phase = std::isfinite(phase) ? static_cast<float>(phase < 0 ? phase + 8 : phase) : 0.0f;
    ctx.request_repaint_after(std::chrono::milliseconds(60));
}

}  // namespace

void frame(SheetApp& app, gui::Context& ctx, gui::Rect region, gui::Painter& painter) {
    const auto tokens = theme::Tokens::get(ctx);
    region = {{round_32(region.min.x), round_32(region.min.y)}, {round_32(region.max.x), round_32(region.max.y)}};
    const auto* doc = app.session.active_doc();
    const Sheet* shown = doc ? active_sheet(*doc) : nullptr;
    const bool rtl = shown && shown->right_to_left;
    const float strip = std::clamp(region.width(), 0.0f, STRIP);
    gui::Rect grid_rect = region;
    (rtl ? grid_rect.min.x : grid_rect.max.x) += rtl ? strip : -strip;
    app.grid_rect = grid_rect;
    // The central region has no background of its own: the cells cover the grid's
    // rectangle, and only what they leave is filled here, so no pixel is filled twice.
    const bool covered = shown != nullptr && grid_rect.width() > 0 && grid_rect.height() > 0;
    const gui::Rect strip_rect = rtl ? gui::Rect{region.min, {region.min.x + strip, region.max.y}}
                                     : gui::Rect{{region.max.x - strip, region.min.y}, region.max};
    painter.set_clip(region);
    painter.rect(covered ? strip_rect : region, tokens.bg);
    gui::Response response = sense_past_menus(ctx, app.grid, grid_rect);
    if (shown == nullptr) {
        app.cells_rect.reset();
        app.last_geo.reset();
        return;
    }

    const std::uint64_t uid = doc->uid;
    const auto index = static_cast<std::uint32_t>(doc->wb->active_sheet);
    const auto sel = doc->sel;
    auto [x, y] = app.view();
    const Layout layout = layout_of(app, *shown, grid_rect);
    // Text boxes edited in place take the wheel once they are drawn over the grid.
    if (response.contains_pointer) wheel(app, editor::grid_input(ctx.input), layout, uid, index, x, y);
    glide(app, ctx, *shown, uid, index);
    // The zoom may have changed the workbook: hold the sheet as it is now.
    const orlith_engine::WorkbookHandle book = app.session.active_doc()->wb;
    const Sheet& sheet = *book->sheet(index);

    x = std::max(x, 0.0f);
    y = std::max(y, 0.0f);
    const ScrollLimits limits =
        page_layout(sheet) ? paged_limits(make_geo(app, *book, index, layout, x, y)) : scroll_limits(sheet);
    x = std::min(x, limits.x);
    y = std::min(y, limits.y);
    Geo geo = make_geo(app, *book, index, layout, x, y);
    if (app.grid.reveal_active) {
        const CellRef target = reveal_target(app, sel);
        if (page_layout(sheet)) {
            paper_view::ensure_covers(app, *book, index, target.row, target.col,
                                      orlith_pages::PageGrid::build);
            geo = make_geo(app, *book, index, layout, x, y);
        }
        reveal(geo, sheet, target, x, y);
        app.grid.reveal_active = app.grid.reveal_extend = false;
        geo = make_geo(app, *book, index, layout, x, y);
    }
    if (SheetView* view = app.view_mut()) *view = SheetView{x, y};
    gui::Rect cells = geo.cells;
    if (geo.rtl) cells = {{geo.rect.min.x + geo.rect.max.x - geo.cells.max.x, cells.min.y},
                          {geo.rect.min.x + geo.rect.max.x - geo.cells.min.x, cells.max.y}};
    app.cells_rect = cells;
    app.last_geo = geo;

    if (grid_rect.width() > 0 && grid_rect.height() > 0)
        show_overlay_popups(paint(app, ctx, painter, geo, *book, index, sheet, sel, tokens, response.pointer));
    yield_to_cell_editor(app, geo, grid_rect, response);
    const OpenMenus before = open_menus(app.grid);
    const paper_view::RulerFeedback ruler = paper_view::interact(app, {ctx, painter}, response, geo, sheet, *book);
    interact(app, ctx, response, geo, sheet);
    if (ruler.cursor) ctx.cursor = *ruler.cursor;  // the grid's hover sets its own over the band
    painter.set_clip(cells);
    paint_ink(painter, geo, app.grid.ink_points);
    // The in-cell editor and the text-box editor open toolkit child regions, so `show` places them.
    show_menus(app, ctx, geo, before);
    painter.set_clip(region);
    const float strip_left = rtl ? region.min.x : region.max.x - strip;
    const a11y::Container table(
        ctx, {.role = a11y::Role::Table, .name = ctx.a11y ? sheet.name : std::string(), .bounds = a11y::bounds(ctx, region)},
        "grid");
    report_active_cell(app, ctx, geo, sheet);
    vertical_scrollbar(app, ctx, painter, strip_left, strip_left + strip, geo, sheet, limits.y, tokens);
    copy_marquee(app, ctx);
}

void show(SheetApp& app, gui::Context& ctx) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    const gui::Rect region{{min.x, min.y}, {min.x + size.x, min.y + size.y}};
    gui::Painter painter(region);
    frame(app, ctx, region, painter);
    if (app.last_geo && app.grid_rect) {
        painter.set_clip(*app.grid_rect);
        show_cell_editor(app, ctx, *app.last_geo, painter);
        if (const auto* doc = app.session.active_doc(); doc != nullptr && active_sheet(*doc) != nullptr)
            text_box::show(app, gui::Surface{ctx, painter}, *app.last_geo, *active_sheet(*doc));
    }
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
}

}  // namespace orlith_ui::grid
