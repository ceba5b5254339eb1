#pragma once

#include <optional>

#include "orlith_ui/gui/key.h"

namespace orlith::host {

// The interface's key for a GLFW key code; none for keys it does not know.
std::optional<orlith_ui::gui::Key> key_from_glfw(int glfw_key);

// A real key as the interface reads it: the key the layout's name for it stands for
// ("z" → Z), else the token when the name has no key ("é", "&"); the token is the
// physical key.
struct HostKey {
    orlith_ui::gui::Key key;
    std::optional<orlith_ui::gui::Key> physical;
    bool operator==(const HostKey&) const = default;
};
// `name` is what GLFW calls the key in the current layout, null for keys without one.
// None when neither the token nor the name is a key the interface knows.
std::optional<HostKey> host_key(int glfw_key, const char* name);

// GLFW's modifier bits as the interface reads them: Ctrl is the command
// modifier and the Command key is never set.
orlith_ui::gui::Modifiers modifiers_from_glfw(int mods);

}  // namespace orlith::host
