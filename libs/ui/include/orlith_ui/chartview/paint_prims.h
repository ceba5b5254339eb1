#pragma once

#include <span>
#include <string_view>

#include "orlith_chart/prim.h"
#include "orlith_ui/gui/painter.h"

// Chart primitives on the screen: chart points mapped to interface points at an origin and scale.
namespace orlith_ui::chartview {

// The painter's premultiplied form of a chart colour.
gui::Rgba premultiplied(orlith_chart::Rgba straight) noexcept;

// Paints every primitive in list order: (x, y) lands at (origin + (x, y) × s); line widths
// scale by max(s, 0.5) so thin lines stay visible in small charts.
void paint_prims(gui::Painter& painter, std::span<const orlith_chart::Prim> prims, gui::Vec2 origin, float s);

// Text widths in chart points for a chart painted at scale s in the interface fonts.
class ScreenMeasure final : public orlith_chart::Measure {
public:
    explicit ScreenMeasure(float s) noexcept : s_(s) {}
    float text_width(std::string_view text, bool bold, float size) const override;

private:
    float s_;
};

}  // namespace orlith_ui::chartview
