#pragma once

#include <string_view>

namespace orlith_core::fd {

// Writes all of `bytes` to the descriptor, going on after partial writes and
// interruptions. False when a write fails or writes nothing. Async-signal-safe.
bool write_all(int descriptor, std::string_view bytes) noexcept;

}  // namespace orlith_core::fd
