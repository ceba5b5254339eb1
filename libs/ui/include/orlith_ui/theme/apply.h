#pragma once

#include "orlith_ui/gui/context.h"

namespace orlith_ui::theme {

// Rebuilds the context's light and dark styles from the colour tokens, makes
// light the fallback, selects the preference by `dark`, and sets both styles'
// spacing and text styles. Called after a new font set is installed, since the
// text styles name its families.
void apply(gui::Context& ctx, bool dark);

}  // namespace orlith_ui::theme
