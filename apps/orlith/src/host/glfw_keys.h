#pragma once

#include <optional>

#include "orlith_ui/gui/key.h"

namespace orlith::host {

// The interface's key for a GLFW key code; none for keys it does not know.
std::optional<orlith_ui::gui::Key> key_from_glfw(int glfw_key);

// GLFW's modifier bits as the interface reads them: Ctrl is the command
// modifier and the Command key is never set.
orlith_ui::gui::Modifiers modifiers_from_glfw(int mods);

}  // namespace orlith::host
