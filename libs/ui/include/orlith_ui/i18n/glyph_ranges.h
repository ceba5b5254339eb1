#pragma once

#include <cstdint>
#include <span>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {

// The characters the font set bakes for an interface language, as ImGui takes
// them: pairs of first and last code point, then a 0. Latin, the punctuation
// and symbols the interface uses and, for Russian, Cyrillic are fixed ranges;
// Chinese, Japanese and Korean add exactly the CJK characters their tables
// use, which keeps their atlases small. The user's text in other scripts is
// baked as it is met (gui::GlyphDemand).
std::span<const std::uint16_t> glyph_ranges(Language language);

}  // namespace orlith_ui::i18n
