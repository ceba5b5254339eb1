#pragma once

#include <string_view>

namespace orlith_core::fd {

// Writes all of `bytes` to the descriptor, going on after partial writes and
// interruptions: 0, or the error of the write that failed (EIO for one that
// wrote nothing). Async-signal-safe.
int write_all(int descriptor, std::string_view bytes) noexcept;

}  // namespace orlith_core::fd
