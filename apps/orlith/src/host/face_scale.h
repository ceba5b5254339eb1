#pragma once

#include "orlith_ui/gui/font_set.h"

namespace orlith::host {

// How much larger than its family's first font a merged font is baked, so that
// its ideographs stand as tall as the first font's capitals. ImGui sizes every
// face by its line extent, which is much taller in CJK faces than in Latin
// ones and would draw their text about a third smaller. A face without
// ideographs matches its capitals instead, as Thai and Devanagari faces, whose
// extents leave room for stacked marks, need. 1 when either font lacks the
// glyphs compared or FreeType cannot read it.
float merged_face_scale(const orlith_ui::gui::FontData& first, const orlith_ui::gui::FontData& merged);

}  // namespace orlith::host
