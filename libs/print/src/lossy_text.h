#pragma once

#include <string>
#include <string_view>

namespace orlith_print {

// A tool's output as valid UTF-8: each invalid byte becomes U+FFFD.
std::string lossy(std::string_view bytes);

}  // namespace orlith_print
