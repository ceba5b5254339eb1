#pragma once

#include <string_view>
#include <vector>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/rect.h"

struct ImFont;

namespace orlith_ui::gui {

// The baked font nearest to a size in points; null before the atlas is built.
const ImFont* layout_font(float points = 0) noexcept;

// How a text lays out in a font: the baked size nearest to the one asked, scaled.
class TextLayout {
public:
    explicit TextLayout(FontId font);

    // Width and height in points; a wrap width of 0 or less breaks only at newlines.
    Vec2 size(std::string_view text, float wrap_width) const;
    // The lines as drawn: at newlines and where a word passes the wrap width.
    std::vector<std::string_view> lines(std::string_view text, float wrap_width) const;
    float line_height() const noexcept { return points_; }
    float points() const noexcept { return points_; }

private:
    const ImFont* font_;
    float points_;
};

}  // namespace orlith_ui::gui
