#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/rect.h"

struct ImFont;
struct ImFontConfig;

namespace orlith_ui::gui {

// The atlas tells its fonts apart by family: a baked font carries its family
// as the name of its first configuration, which holds at most 39 bytes. False
// when the family does not fit.
bool name_baked_family(ImFontConfig& config, std::string_view family) noexcept;
// What name_baked_family wrote; a font without configuration has no family.
std::string_view baked_family(const ImFont& font) noexcept;

// The baked font of the family nearest to the size in points. A family the
// atlas lacks draws in the default font's family. Null before the atlas is
// built. Not const, since ImGui::PushFont takes it so.
ImFont* layout_font(const FontId& font) noexcept;

// The toolkit's own text items (labels, buttons) draw in this family and size
// while the scope lives; nothing changes before the atlas is built.
class FontScope {
public:
    explicit FontScope(const FontId& font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    bool pushed_;
};

// A line as the toolkit, which draws code points left to right, must be given
// it: right-to-left text joined and reordered into `buffer`, any other as it is.
std::string_view drawn_line(std::string_view line, std::string& buffer);

// How a text lays out in a font: the baked size nearest to the one asked, scaled.
class TextLayout {
public:
    explicit TextLayout(const FontId& font);

    // Width and height in points; a wrap width of 0 or less breaks only at newlines.
    Vec2 size(std::string_view text, float wrap_width) const;
    // The lines as drawn: at newlines and where a word passes the wrap width.
    std::vector<std::string_view> lines(std::string_view text, float wrap_width) const;
    // The same into a buffer kept by the caller, so a frame's texts reuse one allocation.
    void lines(std::string_view text, float wrap_width, std::vector<std::string_view>& out) const;
    // The width of one line, newlines not broken.
    float line_width(std::string_view line) const;
    float line_height() const noexcept { return points_; }
    float points() const noexcept { return points_; }
    // The baked font the text is drawn with; null before the atlas is built.
    const ImFont* font() const noexcept { return font_; }

private:
    template <class Each>
    void each_line(std::string_view text, float wrap_width, Each&& each) const;

    const ImFont* font_;
    float points_;
};

}  // namespace orlith_ui::gui
