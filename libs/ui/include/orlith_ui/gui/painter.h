#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orlith_ui/gui/shapes.h"

struct ImDrawList;

namespace orlith_ui::gui {

// Everything the program draws, as a list of shapes in painting order, each
// with the clip rectangle it was added under. The list is read by tests and
// rewritten in ranges (the frame mirrors right-to-left sheets) before it is
// emitted.
class Painter {
public:
    explicit Painter(Rect clip) : clip_(clip) {}

    Rect clip() const noexcept { return clip_; }
    void set_clip(Rect clip) noexcept { clip_ = clip; }

    void rect(Rect r, std::optional<Rgba> fill, std::optional<Rgba> outline = std::nullopt, float width = 1,
              Corners radii = {});
    void line(Vec2 from, Vec2 to, Rgba color, float width = 1);
    void quadratic(Vec2 p0, Vec2 p1, Vec2 p2, Rgba color, float width = 1);
    void cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Rgba color, float width = 1);
    // Dashes are generated here; a pattern that is not positive draws solid.
    void path(std::vector<Vec2> points, bool closed, Rgba color, float width = 1,
              std::optional<Dash> dash = std::nullopt);
    // Convex or concave, without self-intersections.
    void polygon(std::vector<Vec2> points, Rgba color);
    void circle(Vec2 centre, float radius, Rgba color);
    void ring(Vec2 centre, float radius, Rgba color, float width = 1);
    void mesh(shape::Mesh mesh);
    void text(shape::Text text);
    void image(shape::Image image);

    // The number of shapes so far; a marker for replace().
    std::size_t len() const noexcept { return shapes_.size(); }
    std::span<const Shape> shapes() const noexcept { return shapes_; }
    // Replaces the shapes [first, last) with others; the bounds are clamped to the list.
    void replace(std::size_t first, std::size_t last, std::vector<Shape> with);
    // Empties the list for a new drawing under `clip`, keeping its storage for the next frame.
    void restart(Rect clip) noexcept {
        shapes_.clear();
        clip_ = clip;
    }

private:
    void add(ShapeKind kind) { shapes_.push_back(Shape{std::move(kind), clip_}); }

    Rect clip_;
    std::vector<Shape> shapes_;
};

// Index triples covering a simple polygon, by ear clipping.
std::vector<std::uint32_t> triangulate(std::span<const Vec2> points);

// The open runs of a path that a dash pattern draws.
std::vector<std::vector<Vec2>> dash_runs(std::span<const Vec2> points, bool closed, Dash dash);

// Adds the shapes to a draw list, one clip rectangle change at a time.
void emit(std::span<const Shape> shapes, ImDrawList& list);

}  // namespace orlith_ui::gui
