#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_ui/gui/surface.h"

namespace orlith_ui::widgets {

// A one-line field over a document value: the user edits a draft, and the
// text comes back once, in the frame editing ends (Enter, a click elsewhere,
// Tab), but not after Escape. `id` is unique in the interface; without a
// width the field takes the layout's item width.
std::optional<std::string> committed_text(gui::Surface ui, std::string_view id, std::string_view value,
                                          std::optional<float> width = std::nullopt);

}  // namespace orlith_ui::widgets
