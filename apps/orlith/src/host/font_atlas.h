#pragma once

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/i18n/language.h"

namespace orlith::host {

// Rebuilds ImGui's atlas with FreeType: the body font's family becomes the
// default font, its first font drawing what it has and each later one merged
// in for the characters before it lack, over the language's script. Glyphs
// are rasterised at `pixels_per_point` and drawn at the size in points. A set
// whose fonts all fail leaves ImGui's built-in font. The caller uploads the
// atlas texture again.
void install_fonts(const orlith_ui::gui::FontSet& set, const orlith_ui::gui::FontId& body,
                   orlith_ui::i18n::Language language, float pixels_per_point);

}  // namespace orlith::host
