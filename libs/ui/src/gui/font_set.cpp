#include "orlith_ui/gui/font_set.h"

namespace orlith_ui::gui {

FontSet FontSet::defaults() {
    FontSet set;
    set.font_data.emplace(BUILT_IN_FONT, FontData{});
    set.proportional = {BUILT_IN_FONT};
    set.monospace = {BUILT_IN_FONT};
    return set;
}

}  // namespace orlith_ui::gui
