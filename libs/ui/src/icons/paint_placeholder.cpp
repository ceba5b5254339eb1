// Stands in for the icon painter until it lands: draws nothing, names nothing.
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::icons {

void paint(gui::Painter&, gui::Rect, Icon, gui::Rgba) {}

std::optional<Icon> by_name(std::string_view) { return std::nullopt; }

std::span<const NamedIcon> named() { return {}; }

}  // namespace orlith_ui::icons
