// The one place where shapes meet ImGui's draw list.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::gui {

namespace {

// ImGui's draw lists index vertices with 16 bits.
constexpr std::size_t MAX_VERTICES = 0xFFFF;

ImVec2 im(Vec2 v) noexcept { return {v.x, v.y}; }

ImU32 im(Rgba c) noexcept {
    Rgba s = straight(c);
    return IM_COL32(s.r, s.g, s.b, s.a);
}

void corner_path(ImDrawList& list, const shape::Rectangle& r) {
    constexpr float pi = std::numbers::pi_v<float>;
    const Rect& b = r.rect;
    auto corner = [&](Vec2 at, float radius, float dx, float dy, float from) {
        if (radius <= 0) {
            list.PathLineTo(im(at));
            return;
        }
        list.PathArcTo(ImVec2(at.x + dx * radius, at.y + dy * radius), radius, from, from + pi / 2);
    };
    corner(b.min, r.radii.top_left, 1, 1, pi);
    corner({b.max.x, b.min.y}, r.radii.top_right, -1, 1, 1.5f * pi);
    corner(b.max, r.radii.bottom_right, -1, -1, 0);
    corner({b.min.x, b.max.y}, r.radii.bottom_left, 1, -1, 0.5f * pi);
}

void draw(ImDrawList& list, const shape::Rectangle& r) {
    const Corners& c = r.radii;
    bool square = c.top_left <= 0 && c.top_right <= 0 && c.bottom_right <= 0 && c.bottom_left <= 0;
    if (r.fill) {
        if (square) {
            list.AddRectFilled(im(r.rect.min), im(r.rect.max), im(*r.fill));
        } else {
            corner_path(list, r);
            list.PathFillConvex(im(*r.fill));
        }
    }
    if (r.outline) {
        if (square) {
            list.AddRect(im(r.rect.min), im(r.rect.max), im(*r.outline), 0, 0, r.width);
        } else {
            corner_path(list, r);
            list.PathStroke(im(*r.outline), ImDrawFlags_Closed, r.width);
        }
    }
}

void draw(ImDrawList& list, const shape::Line& l) {
    if (l.width > 0) list.AddLine(im(l.from), im(l.to), im(l.color), l.width);
}

void draw(ImDrawList& list, const shape::Quadratic& q) {
    list.AddBezierQuadratic(im(q.p0), im(q.p1), im(q.p2), im(q.color), q.width);
}

void draw(ImDrawList& list, const shape::Cubic& c) {
    list.AddBezierCubic(im(c.p0), im(c.p1), im(c.p2), im(c.p3), im(c.color), c.width);
}

void draw(ImDrawList& list, const shape::Path& p) {
    if (p.points.size() < 2 || p.points.size() > MAX_VERTICES) return;
    for (Vec2 v : p.points) list.PathLineTo(im(v));
    list.PathStroke(im(p.color), p.closed ? ImDrawFlags_Closed : 0, p.width);
}

// Indexed triangles with one colour per vertex.
void triangles(ImDrawList& list, std::span<const Vec2> positions, auto color_of, std::span<const std::uint32_t> indices) {
    if (positions.empty() || positions.size() > MAX_VERTICES || indices.size() % 3 != 0) return;
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return;
    list.PrimReserve(static_cast<int>(indices.size()), static_cast<int>(positions.size()));
    auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    ImVec2 uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (std::size_t i = 0; i < positions.size(); ++i) list.PrimWriteVtx(im(positions[i]), uv, color_of(i));
    for (std::uint32_t i : indices) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

void draw(ImDrawList& list, const shape::Polygon& p) {
    ImU32 color = im(p.color);
    triangles(list, p.points, [color](std::size_t) { return color; }, p.triangles);
}

void draw(ImDrawList& list, const shape::Mesh& m) {
    if (m.colors.size() != m.positions.size()) return;
    triangles(list, m.positions, [&](std::size_t i) { return im(m.colors[i]); }, m.indices);
}

void draw(ImDrawList& list, const shape::Circle& c) {
    if (!(c.radius > 0)) return;
    if (c.ring_width)
        list.AddCircle(im(c.centre), c.radius, im(c.color), 0, *c.ring_width);
    else
        list.AddCircleFilled(im(c.centre), c.radius, im(c.color));
}

// Turns the vertices written since `first` about `pivot`, counterclockwise on screen.
void turn(ImDrawList& list, int first, Vec2 pivot, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180;
    float cos = std::cos(a), sin = std::sin(a);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& v = list.VtxBuffer[i].pos;
        float dx = v.x - pivot.x, dy = v.y - pivot.y;
        v = ImVec2(pivot.x + dx * cos + dy * sin, pivot.y - dx * sin + dy * cos);
    }
}

// `fine_clip`, when given, clips the glyphs themselves, so the text needs no clip
// rectangle of its own in the draw list.
void draw_text(ImDrawList& list, const shape::Text& t, const Rect* fine_clip) {
    const TextLayout layout(t.font);
    const ImFont* font = layout.font();
    if (!font || t.text.empty()) return;
    int first = list.VtxBuffer.Size;
    // Every text of every frame breaks into lines here: one buffer serves them all.
    thread_local std::vector<std::string_view> lines;
    thread_local std::string drawn;
    layout.lines(t.text, t.wrap_width, lines);
    float block = 0;
    if (t.wrap_width > 0)
        block = t.wrap_width;
    else
        for (auto line : lines) block = std::max(block, layout.line_width(line));
    const Vec2 top_left{t.pos.x - t.anchor.x * block,
                        t.pos.y - t.anchor.y * layout.line_height() * static_cast<float>(lines.size())};
    const ImVec4 glyph_clip = fine_clip ? ImVec4(fine_clip->min.x, fine_clip->min.y, fine_clip->max.x, fine_clip->max.y)
                                        : ImVec4();
    float y = top_left.y;
    for (const auto& line : lines) {
        float width = layout.line_width(line);
        float x = top_left.x;
        if (t.align == TextAlign::Center) x += (block - width) / 2;
        if (t.align == TextAlign::Right) x += block - width;
        const std::string_view shown = drawn_line(line, drawn);
        list.AddText(font, layout.points(), ImVec2(x, y), im(t.color), shown.data(), shown.data() + shown.size(), 0,
                     fine_clip ? &glyph_clip : nullptr);
        y += layout.line_height();
    }
    if (t.rotation != 0) turn(list, first, t.pos, t.rotation);
}

void draw(ImDrawList& list, const shape::Text& t) { draw_text(list, t, nullptr); }

void draw(ImDrawList& list, const shape::Image& i) {
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(i.texture)), im(i.rect.min),
                  im(i.rect.max), im(i.uv0), im(i.uv1), im(i.tint));
}

// Whether `inner` lies within `outer`.
bool inside(const Rect& inner, const Rect& outer) noexcept {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

}  // namespace

void emit(std::span<const Shape> shapes, ImDrawList& list) {
    std::optional<Rect> clip;
    for (const Shape& s : shapes) {
        // A grid clips every cell's text to its cell: a clip rectangle each would cost a draw
        // call each, which software renderers pay dearly for.
        const auto* text = std::get_if<shape::Text>(&s.kind);
        if (text && text->rotation == 0 && clip && inside(s.clip, *clip)) {
            draw_text(list, *text, &s.clip);
            continue;
        }
        if (clip != s.clip) {
            if (clip) list.PopClipRect();
            list.PushClipRect(im(s.clip.min), im(s.clip.max), false);
            clip = s.clip;
        }
        std::visit([&](const auto& kind) { draw(list, kind); }, s.kind);
    }
    if (clip) list.PopClipRect();
}

}  // namespace orlith_ui::gui
