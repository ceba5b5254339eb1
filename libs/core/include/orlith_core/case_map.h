#pragma once

#include <string>
#include <string_view>

namespace orlith_core::case_map {

// The full Unicode lower-case mapping of the whole text in ICU's root locale
// (final sigma included); invalid bytes read as U+FFFD.
std::string lower(std::string_view text);

}  // namespace orlith_core::case_map
