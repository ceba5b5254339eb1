#pragma once

#include <string_view>

namespace orlith_ui::widgets {

// A tooltip of `text` for the hovered item, in a box of its own: padding, a border
// and full opacity, whatever panel or disabled group it is begun in (the ribbon's
// panels drop their padding), so it never shows as bare text over the controls beside it.
void tooltip_box(std::string_view text);

}  // namespace orlith_ui::widgets
