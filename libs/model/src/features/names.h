#pragma once

#include <cstddef>
#include <string_view>

namespace orlith_model::features {

// The name at `index`, empty past the table (a value cast from outside the
// enumeration, or a variant left without a value).
template <std::size_t N>
std::string_view name_at(const std::string_view (&names)[N], std::size_t index) noexcept {
    return index < N ? names[index] : std::string_view();
}

}  // namespace orlith_model::features
