#include "orlith_ui/keymap/keymap.h"

namespace orlith_ui::keymap {

bool dispatch(SheetApp&, gui::Context&, gui::Key, std::optional<gui::Key>, gui::Modifiers, const grid::Geo&,
              const orlith_model::sheet::Sheet&) {
    return false;
}

}  // namespace orlith_ui::keymap
