#pragma once

#include <cstdint>
#include <string>

namespace orlith_ui::widgets::detail {

// The widget memory's key for an ImGui id.
std::string memory_key(std::uint32_t id);

}  // namespace orlith_ui::widgets::detail
