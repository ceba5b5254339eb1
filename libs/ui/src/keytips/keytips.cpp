#include "orlith_ui/keytips/keytips.h"

namespace orlith_ui::keytips {

// The ribbon's key-tip sequences come with the ribbon; until then Alt starts nothing.
std::vector<Action> KeyTips::process(gui::Context&, bool) { return {}; }

}  // namespace orlith_ui::keytips
