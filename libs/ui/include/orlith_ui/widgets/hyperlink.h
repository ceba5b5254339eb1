#pragma once

#include <string_view>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/response.h"

namespace orlith_ui::widgets {

// An underlined label; a click adds `url` to the context's link requests,
// which the frame's owner hands to the host.
Response hyperlink(gui::Surface ui, std::string_view label, std::string_view url);

}  // namespace orlith_ui::widgets
