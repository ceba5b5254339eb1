#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/style.h"
#include "orlith_ui/i18n/language.h"

namespace orlith::host {

using TextStyles = std::map<orlith_ui::gui::TextStyle, orlith_ui::gui::FontId>;

// The sizes in points a family is baked at, ascending: those its text styles
// name and a few more, so that text at any size scales the nearest one.
std::vector<float> baked_sizes(std::string_view family, const TextStyles& styles);

// Rebuilds ImGui's atlas with FreeType from the whole set: every family at its
// baked sizes, each baked font drawing with the family's first font and
// merging the later ones in for the characters the earlier lack, over the
// language's script and the characters the glyph demand met in that font. Glyphs are rasterised at `pixels_per_point` and drawn at
// the size in points; the Body text style's font becomes ImGui's default.
// When the set fails to build, ImGui's built-in font is left. The atlas reads
// the set's font bytes without copying them: the caller keeps the set while
// the atlas may be built from it, and uploads the atlas texture again.
void install_fonts(const orlith_ui::gui::FontSet& set, const TextStyles& styles,
                   orlith_ui::i18n::Language language, float pixels_per_point);

}  // namespace orlith::host
