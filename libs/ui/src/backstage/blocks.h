#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/response.h"

// The File view's building blocks. Each takes the room it draws at the
// layout's cursor, draws through the painter and notes an item for agents:
// buttons under their English label, plain labels under the text shown.
namespace orlith_ui::backstage::blocks {

inline constexpr float MAX_WIDTH = 760;

// Where a part of the File view draws this frame.
struct Canvas {
    gui::Context& ctx;
    gui::Painter& painter;
    std::vector<dialogs::Item>& items;
    theme::Tokens tokens;
    i18n::Language language;
    float width = 0;  // the page body's, at most MAX_WIDTH
    std::size_t noted = 0;  // items noted this frame; those after them are last frame's, kept for their room

    gui::Surface surface() { return {ctx, painter}; }
    std::string_view tr(std::string_view english) const noexcept { return language.tr(english); }
    // Notes the next item, writing over last frame's in its place.
    void note(std::string_view role, std::string_view english, gui::Rect rect, bool on = false, bool enabled = true);
    // Drops the items last frame noted beyond this frame's.
    void end_notes() { items.erase(items.begin() + static_cast<std::ptrdiff_t>(noted), items.end()); }
};


// A colour's four channels scaled and rounded.
gui::Rgba scaled(gui::Rgba color, float factor) noexcept;

// The navigation column's item, 196 × 38.
widgets::Response nav_item(Canvas& c, icons::Icon icon, std::string_view english, bool selected, gui::Rgba text,
                           gui::Rgba highlight);
// A bold heading with room above and below; translates its text.
void section(Canvas& c, std::string_view english);
// Dimmed explanatory text, already translated.
void dim(Canvas& c, std::string_view text);
// A plain label in a font and colour.
void label(Canvas& c, std::string_view text, const gui::FontId& font, gui::Rgba color);
// A text with its left end at `at.x`, centred on `at.y`, drawn without taking layout space.
void left_centred(Canvas& c, std::string_view text, gui::Vec2 at, const gui::FontId& font, gui::Rgba color);
// A full-width row of an icon, a title and a description.
widgets::Response action_row(Canvas& c, icons::Icon icon, std::string_view english_title,
                             std::string_view english_description);
// A 96 × 88 button of an icon over a label.
widgets::Response square_button(Canvas& c, icons::Icon icon, std::string_view english);
// A 150 × 140 template tile; a seed shows sample bars. Only the blank tile's caption is translated.
widgets::Response tile(Canvas& c, std::string_view english_caption, bool translate, std::optional<std::uint32_t> seed);
// Empty room of this height.
void space(float height);
// The parts joined into one text ended by a NUL, for ImGui's labels; the buffer is
// reused, so the text lasts until the next call.
const char* joined(std::initializer_list<std::string_view> parts);
// An ImGui label: the translated text shown, the English one its id; lasts as joined's.
const char* widget_label(const Canvas& c, std::string_view english);

}  // namespace orlith_ui::backstage::blocks
