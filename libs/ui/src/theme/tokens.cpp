#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::theme {

Tokens Tokens::get(const gui::Context& ctx) noexcept { return ctx.active_style().visuals.dark ? DARK : LIGHT; }

}  // namespace orlith_ui::theme
