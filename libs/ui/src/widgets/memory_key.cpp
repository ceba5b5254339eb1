/*
 * Writes an id in hexadecimal after a fixed prefix: 255 gives imgui:ff.
 */
#include "widgets/memory_key.h"

#include <charconv>

namespace orlith_ui::widgets::detail {

std::string memory_key(std::uint32_t id) {
    // Eight digits hold any 32-bit id.
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, id, 16).ptr;
    return "imgui:" + std::string(digits, end);
}

}  // namespace orlith_ui::widgets::detail
