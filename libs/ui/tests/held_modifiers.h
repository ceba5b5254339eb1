#pragma once

#include "orlith_ui/gui/key.h"

// Modifiers held with a press as the host reports them on Linux, where Ctrl is
// also the command key.
namespace held {

using orlith_ui::gui::Modifiers;

inline constexpr Modifiers NONE{};
inline constexpr Modifiers SHIFT{.shift = true};
inline constexpr Modifiers ALT{.alt = true};
inline constexpr Modifiers ALT_SHIFT{.alt = true, .shift = true};
inline constexpr Modifiers CTRL{.ctrl = true, .command = true};
inline constexpr Modifiers CTRL_SHIFT{.ctrl = true, .shift = true, .command = true};
// Also AltGr, which types.
inline constexpr Modifiers CTRL_ALT{.alt = true, .ctrl = true, .command = true};
inline constexpr Modifiers CTRL_ALT_SHIFT{.alt = true, .ctrl = true, .shift = true, .command = true};

}  // namespace held
