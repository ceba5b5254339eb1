#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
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
    // Empties the list for a new drawing under `clip`. The list's storage and the
    // texts' and point lists' buffers stay for the next drawing, which takes them
    // through copy_text, spare_points and polygon.
    void restart(Rect clip);

    // A copy of `text` for a text shape, in a buffer an earlier drawing left when it can.
    std::string copy_text(std::string_view text);
    // An empty point list for a path or polygon, with the room an earlier drawing's had.
    std::vector<Vec2> spare_points() { return points_.take(); }

private:
    // Buffers of restarted drawings, handed out in the order the last drawing gave
    // them back, so a drawing repeated frame after frame gets each buffer where it
    // had it; as many are kept as one drawing ever gave back.
    template <typename Buffer>
    class Spares {
    public:
        Buffer take() {
            if (next_ == free_.size()) return {};
            Buffer buffer = std::move(free_[next_++]);
            buffer.clear();
            return buffer;
        }
        // Drops the buffers taken since the last drawing's; those given next go before the rest.
        void begin_giving() {
            free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(next_));
            next_ = 0;
            kept_ = free_.size();
        }
        // A buffer without room is not worth keeping.
        void give(Buffer&& buffer) {
            if (buffer.capacity() > Buffer().capacity()) free_.push_back(std::move(buffer));
        }
        void end_giving() {
            const std::size_t given = free_.size() - kept_;
            std::rotate(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(kept_), free_.end());
            most_ = std::max(most_, given);
            if (free_.size() > most_) free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(most_), free_.end());
        }

    private:
        std::vector<Buffer> free_;
        std::size_t next_ = 0, kept_ = 0, most_ = 0;
    };

    void add(ShapeKind kind) { shapes_.push_back(Shape{std::move(kind), clip_}); }

    Rect clip_;
    std::vector<Shape> shapes_;
    Spares<std::string> texts_;
    Spares<std::vector<Vec2>> points_;
    Spares<std::vector<std::uint32_t>> indices_;
};

// Index triples covering a simple polygon, by ear clipping, into `out` (emptied first).
void triangulate(std::span<const Vec2> points, std::vector<std::uint32_t>& out);

// The open runs of a path that a dash pattern draws.
std::vector<std::vector<Vec2>> dash_runs(std::span<const Vec2> points, bool closed, Dash dash);

// Adds the shapes to a draw list, one clip rectangle change at a time.
void emit(std::span<const Shape> shapes, ImDrawList& list);

}  // namespace orlith_ui::gui
