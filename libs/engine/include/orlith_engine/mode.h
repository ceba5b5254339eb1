#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace orlith_engine {

// The cell-entry mode the interface sets and the engine reports.
enum class Mode : std::uint8_t { Ready, Enter, Edit, Point };

// Each mode's text form, by enumerator.
inline constexpr std::string_view MODE_NAMES[] = {"Ready", "Enter", "Edit", "Point"};

constexpr std::string_view name(Mode mode) noexcept {
    const auto at = static_cast<std::size_t>(mode);
    return at < std::size(MODE_NAMES) ? MODE_NAMES[at] : std::string_view{};
}

}  // namespace orlith_engine
