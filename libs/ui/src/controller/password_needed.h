#pragma once

#include <string_view>

namespace orlith_ui::controller {

// How the engine's refusal of an encrypted file without its password ends: the
// interface asks for the password instead of showing it.
inline constexpr std::string_view PASSWORD_NEEDED = "is password-protected. Enter its password to open it.";

}  // namespace orlith_ui::controller
