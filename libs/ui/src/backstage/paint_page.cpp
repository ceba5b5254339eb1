/*
 * Draws a laid-out PDF page on screen by replaying its list of marks through a visitor with one
 * overload per mark type. Page points are scaled by one factor, box width over page width, and
 * offset from the box's top left corner. Clip and opacity are running state that later marks
 * inherit, and Save and Restore push and pop the two together. The painter's clip on entry is put
 * back at the end, so a page whose saves and restores do not balance cannot affect the clip of
 * what is drawn next.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/theme/cell_family.h"

namespace orlith_ui::backstage {

namespace {

namespace mark = orlith_pdf::mark;
using gui::Rect;
using gui::Rgba;
using gui::Vec2;

// Screen text smaller than this is not worth drawing; larger than the atlas serves is capped.
constexpr float SMALLEST_TEXT = 2, LARGEST_TEXT = 200;
// Where a line's baseline sits in its line height, for placing text by its baseline.
constexpr float BASELINE_DEPTH = 0.8f;

// Premultiplied by the page's opacity at the time.
Rgba screen_color(orlith_pdf::Rgb c, std::uint8_t alpha = 255) noexcept {
    // The product is computed as int, and adding 127 rounds to the nearest value: 200 at alpha 128
    // gives (25600 + 127) / 255 = 100.
    const auto times = [alpha](std::uint8_t v) { return static_cast<std::uint8_t>((v * alpha + 127) / 255); };
    return {times(c.r), times(c.g), times(c.b), alpha};
}

// Helvetica leaves the switch and shares the final return, which also gives any value outside the
// three cases a family.
std::string_view stand_in_family(orlith_pdf::Family family) noexcept {
    switch (family) {
        case orlith_pdf::Family::Times: return "Times New Roman";
        case orlith_pdf::Family::Courier: return "Courier New";
        case orlith_pdf::Family::Helvetica: break;
    }
    return "Arial";
}

// Replays one page's marks into the painter, page points scaled by `s` from `origin`.
class MarkPainter {
public:
    MarkPainter(gui::Painter& painter, Vec2 origin, float s, std::span<const std::uint64_t> pictures)
        : painter_(painter), origin_(origin), s_(s), pictures_(pictures) {}

    void operator()(const mark::Save&) { saved_.push_back({painter_.clip(), opacity_}); }
    // A Restore with no Save before it is ignored. The clip is set outright and not intersected,
    // because this is where it has to grow back.
    void operator()(const mark::Restore&) {
        if (saved_.empty()) return;
        painter_.set_clip(saved_.back().clip);
        opacity_ = saved_.back().opacity;
        saved_.pop_back();
    }
    void operator()(const mark::SetOpacity& o) { opacity_ = o.opacity; }
    // Within a page a clip can only narrow, so marks stay inside the box that paint_page set
    // first; only Restore widens it again.
    void operator()(const mark::Clip& c) { painter_.set_clip(gui::intersect(box(c.x, c.y, c.w, c.h), painter_.clip())); }
    void operator()(const mark::Fill& f) { painter_.rect(box(f.x, f.y, f.w, f.h), fill_color(f.color)); }
    void operator()(const mark::Frame& f) {
        painter_.rect(box(f.x, f.y, f.w, f.h), std::nullopt, stroke_color(f.color), width(f.width));
    }
    void operator()(const mark::Line& l) {
        std::optional<gui::Dash> dash;
        // A single dash entry serves for the gap too: {3} at scale 2 becomes 6 on, 6 off. Entries
        // after the second are ignored.
        if (!l.dash.empty()) dash = gui::Dash{l.dash[0] * s_, (l.dash.size() > 1 ? l.dash[1] : l.dash[0]) * s_};
        painter_.path(placed(l.points), false, stroke_color(l.color), width(l.width), dash);
    }
    void operator()(const mark::Shape& g) {
        // The fill goes first, so the outline lies on top of it at full width.
        if (g.fill) painter_.polygon(placed(g.points), fill_color(*g.fill));
        if (g.stroke) painter_.path(placed(g.points), true, stroke_color(g.stroke->color), width(g.stroke->width));
    }
    void operator()(const mark::Circle& c) {
        const Vec2 centre = at(c.cx, c.cy);
        if (c.fill) painter_.circle(centre, c.r * s_, fill_color(*c.fill));
        if (c.stroke) painter_.ring(centre, c.r * s_, stroke_color(c.stroke->color), width(c.stroke->width));
    }
    void operator()(const mark::Text& t) {
        const float size = t.size * s_;
        // Written as a negated comparison so that a NaN size is rejected as well.
        if (!(size >= SMALLEST_TEXT)) return;
        const theme::CellFamily family =
            theme::cell_family(stand_in_family(t.font.family()), t.font.bold(), t.font.italic());
        // The mark's position is on the baseline, so the anchor puts that point at BASELINE_DEPTH
        // of the line height and at the text's left edge.
        painter_.text({.pos = at(t.x, t.y), .text = painter_.copy_text(t.text),
                       .font = {std::string(family.name()), std::min(size, LARGEST_TEXT)},
                       .color = fill_color(t.color), .rotation = t.angle, .anchor = {0, BASELINE_DEPTH}});
    }
    void operator()(const mark::Picture& p) {
        // An index past the list or a zero texture skips this picture only; the rest of the page
        // still draws. Zero is what stands in the list for an image that could not be turned into
        // a texture.
        if (p.image < pictures_.size() && pictures_[p.image] != 0)
            painter_.image({.texture = pictures_[p.image], .rect = box(p.x, p.y, p.w, p.h)});
    }

private:
    struct Saved {
        Rect clip;
        orlith_pdf::Opacity opacity;
    };

    Rgba fill_color(orlith_pdf::Rgb c) const noexcept { return screen_color(c, opacity_.fill); }
    Rgba stroke_color(orlith_pdf::Rgb c) const noexcept { return screen_color(c, opacity_.stroke); }
    Vec2 at(float x, float y) const { return {origin_.x + x * s_, origin_.y + y * s_}; }
    Rect box(float x, float y, float w, float h) const { return {at(x, y), at(x + w, y + h)}; }
    // Hairlines stay one pixel wide, as the printer draws them at its thinnest.
    float width(float points) const { return std::max(1.0f, points * s_); }
    // Points are appended without clearing first, so this relies on spare_points() handing out an
    // empty vector.
    std::vector<Vec2> placed(const std::vector<orlith_pdf::Point>& points) {
        std::vector<Vec2> out = painter_.spare_points();
        out.reserve(points.size());
        for (const orlith_pdf::Point& p : points) out.push_back(at(p.x, p.y));
        return out;
    }

    gui::Painter& painter_;
    Vec2 origin_;
    float s_;
    std::span<const std::uint64_t> pictures_;
    std::vector<Saved> saved_;
    orlith_pdf::Opacity opacity_;
};

}  // namespace

void paint_page(gui::Painter& painter, gui::Rect box, const orlith_pdf::Page& page,
                std::span<const std::uint64_t> pictures) {
    // The negated comparisons also catch NaN, and a positive page width is needed for the division
    // below.
    if (!page.marks || !(page.width > 0) || !(box.width() > 0)) return;
    const Rect saved_clip = painter.clip();
    painter.set_clip(gui::intersect(box, saved_clip));
    // Only the width sets the scale; the box's height matters just for clipping. A 612-point page
    // in a box 306 wide gets s = 0.5, so a mark at (100, 40) lands 50 right of and 20 below the
    // box's corner.
    MarkPainter replay(painter, box.min, box.width() / page.width, pictures);
    // One visitor object takes the marks in list order, which is what carries clip and opacity
    // from one mark to the next.
    for (const orlith_pdf::Mark& m : *page.marks) std::visit(replay, m);
    painter.set_clip(saved_clip);
}

}  // namespace orlith_ui::backstage
