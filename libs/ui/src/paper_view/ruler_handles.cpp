/*
 * Lets the margins be dragged on the rulers. Each frame ruler_interact calls handles, which either
 * continues the drag in app.ruler_drag or looks for a margin line under the pointer. Hovering over
 * a line shows its value, a drag starting on one fills app.ruler_drag, and later frames update the
 * current value until release sends it as a page setup command. Until then the sheet is unchanged,
 * and Escape, hidden rulers or another active sheet drop the drag.
 */
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_ui/gui/response.h"
#include "orlith_ui/paper_view/axis.h"
#include "orlith_ui/paper_view/header_footer.h"
#include "orlith_ui/paper_view/margins.h"
#include "orlith_ui/paper_view/rulers.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::paper_view {

namespace {

// Reach of a margin line on screen, in the same units as the pointer.
constexpr float GRAB_DISTANCE = 4;
constexpr std::size_t MAX_HANDLE_PAGES = 26;

struct Handle {
    Edge edge;
    std::size_t page = 0;
};

gui::Cursor cursor_for(Edge edge) noexcept {
    return edge.across() ? gui::Cursor::ResizeHorizontal : gui::Cursor::ResizeVertical;
}

// The ruler's position of a screen point: mirrored across in right-to-left sheets, as the ruler is.
float along(const grid::Geo& geo, bool across, gui::Vec2 at) noexcept {
    if (!across) return at.y;
    // With a ruler from 100 to 500, a pointer at 120 counts as 600 - 120 = 480.
    return geo.rtl ? geo.rect.min.x + geo.rect.max.x - at.x : at.x;
}

// The nearest margin line within reach; on a tie the first one found.
std::optional<Handle> handle_at(const grid::Geo& geo, bool across, gui::Vec2 pointer) {
    const orlith_pages::PageGrid& g = **geo.page;
    const Axis axis = across ? Axis::across(geo) : Axis::down(geo);
    const float at = along(geo, across, pointer);
    const auto [first, last] =
        axis.visible(across ? geo.cells.width() : geo.cells.height(), MAX_HANDLE_PAGES);
    std::optional<Handle> best;
    float best_distance = GRAB_DISTANCE;
    const auto consider = [&](Edge edge, std::size_t page, double line) {
        const float distance = std::fabs(axis.screen(line) - at);
        // The negated comparison rejects a NaN distance too, while a line exactly 4 away is still
        // in reach.
        if (!(distance <= best_distance) || (best && distance == best_distance)) return;
        best = Handle{edge, page};
        best_distance = distance;
    };
    // Both ends of the visible range are inclusive.
    for (std::size_t page = first; page <= last; ++page) {
        const double start = axis.page_start(page), end = start + axis.paper;
        if (across) {
            consider(Edge::Left, page, start + axis.margin_before);
            consider(Edge::Right, page, end - axis.margin_after);
        } else {
            consider(Edge::Top, page, start + axis.margin_before);
            consider(Edge::Bottom, page, end - axis.margin_after);
            // Considered after the top and bottom margins, so where a header line coincides with
            // the top margin the tie goes to Top.
            consider(Edge::Header, page, start + g.hf_margins.first);
            consider(Edge::Footer, page, end - g.hf_margins.second);
        }
    }
    return best;
}

// Null when not finite.
nlohmann::json margin_json(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

// Shows the tooltip and also returns its text for the feedback.
std::optional<std::string> show_tip(Edge edge, double inches) {
    std::string text = margin_tip(!ruler_in_inches(), inches, i18n::current(), edge);
    ruler_tooltip(text);
    return text;
}

std::optional<std::string> grab(SheetApp& app, gui::Context& ctx, const grid::Geo& geo,
                                const orlith_model::sheet::Sheet& sheet, std::uint32_t sheet_index,
                                const gui::Response& band, bool across) {
    if (!band.hovered && !band.drag_started) return std::nullopt;
    // A drag is recognised after the pointer has already moved, perhaps out of reach of the line,
    // so the place of the press decides what was grabbed.
    const std::optional<gui::Vec2> at = band.drag_started ? band.press_origin : band.pointer;
    if (!at) return std::nullopt;
    const std::optional<Handle> handle = handle_at(geo, across, *at);
    if (!handle) return std::nullopt;
    ctx.cursor = cursor_for(handle->edge);
    const double margin = sheet.print.margins[handle->edge];
    if (!band.drag_started) return show_tip(handle->edge, margin);
    // The page is remembered because later positions are measured from its start; start is kept to
    // tell on release whether anything changed. The preview begins empty so that none is taken
    // over from an earlier drag.
    app.ruler_drag = RulerDrag{.sheet = sheet_index, .page = handle->page, .edge = handle->edge,
                               .start = margin, .current = margin, .preview = std::nullopt};
    ctx.request_repaint();
    return std::nullopt;
}

// Needs app.ruler_drag to be set. d refers into it and must not be used once it is reset.
std::optional<std::string> drag(SheetApp& app, gui::Context& ctx, const grid::Geo& geo,
                                const orlith_model::sheet::Sheet& sheet, const gui::Response& band) {
    RulerDrag& d = *app.ruler_drag;
    // Escape ends the drag without sending a command, so the sheet keeps its old margin.
    if (ctx.input.consume_key({}, gui::Key::Escape)) {
        app.ruler_drag.reset();
        ctx.request_repaint();
        return std::nullopt;
    }
    ctx.cursor = cursor_for(d.edge);
    const orlith_pages::PageGrid& g = **geo.page;
    const bool across = d.edge.across();
    const Axis axis = across ? Axis::across(geo) : Axis::down(geo);
    // Converts the plane's units into points: paper 612 points and 816 units wide gives 0.75, so
    // 96 units from the page's start are 72 points, or 1 inch.
    const double points_per_unit = across ? g.paper_points.first / g.paper.first : g.paper_points.second / g.paper.second;
    // Zero, infinite and NaN factors are skipped, and the last good value stays.
    if (band.pointer && std::isnormal(points_per_unit) && points_per_unit > 0) {
        const double on_page = points_per_unit * (axis.plane(along(geo, across, *band.pointer)) - axis.page_start(d.page));
        // The limits come from the sheet's stored margins, which the preview does not change.
        if (const auto m = margin_from_drag(d.edge, sheet.print.margins, on_page, g.paper_points.first,
                                            g.paper_points.second))
            d.current = *m;
    }
    if (band.primary_down) {
        ctx.request_repaint();
        return show_tip(d.edge, d.current);
    }
    // Moved out before the reset, which destroys what d refers to, and because the drag should be
    // over by the time the command runs.
    const RulerDrag ended = std::move(d);
    app.ruler_drag.reset();
    ctx.request_repaint();
    // A line pressed and let go where it was sends nothing; otherwise just the dragged margin is
    // sent, by its key.
    if (std::fabs(ended.current - ended.start) > SAME_MARGIN)
        app.run_or_alert("pageLayout.pageSetup",
                         {{"sheet", ended.sheet}, {"margins", {{std::string(ended.edge.key()), margin_json(ended.current)}}}});
    return std::nullopt;
}

std::optional<std::string> handles(SheetApp& app, gui::Context& ctx, gui::Rect grid_area, const grid::Geo& geo,
                                   const orlith_model::sheet::Sheet& sheet) {
    const orlith_engine::DocState* doc = app.session.active_doc();
    const bool shown = doc != nullptr && rulers_shown(grid_area, geo);
    if (!shown) {
        app.ruler_drag.reset();
        return std::nullopt;
    }
    const auto sheet_index = static_cast<std::uint32_t>(doc->wb->active_sheet);
    // A drag belongs to the sheet it began on and must not change another one.
    if (app.ruler_drag && app.ruler_drag->sheet != sheet_index) app.ruler_drag.reset();
    const RulerBands bands = RulerBands::of(grid_area, geo.rtl);
    const gui::Response top = gui::Response::sense(ctx, "ruler_margin_h", bands.top);
    const gui::Response side = gui::Response::sense(ctx, "ruler_margin_v", bands.side);
    // The drag follows the ruler it started on, even when the pointer leaves that band.
    if (app.ruler_drag) return drag(app, ctx, geo, sheet, app.ruler_drag->edge.across() ? top : side);
    if (auto tip = grab(app, ctx, geo, sheet, sheet_index, top, true)) return tip;
    // grab returns nothing when it has just started a drag, so this has to be asked separately, or
    // the side ruler could replace the new drag.
    if (app.ruler_drag) return std::nullopt;
    return grab(app, ctx, geo, sheet, sheet_index, side, false);
}

}  // namespace

RulerFeedback ruler_interact(SheetApp& app, gui::Context& ctx, gui::Rect grid_area, const grid::Geo& geo,
                             const orlith_model::sheet::Sheet& sheet) {
    RulerFeedback feedback{handles(app, ctx, grid_area, geo, sheet), std::nullopt};
    // The cursor is reported only when a ruler has claimed it in this frame; otherwise it stays
    // unset.
    if (feedback.tip || app.ruler_drag) feedback.cursor = ctx.cursor;
    return feedback;
}

}  // namespace orlith_ui::paper_view
