#pragma once

#include <charconv>
#include <string>

namespace orlith_engine::cmd::solver {

// The shortest digits that read back as `x`, never in exponent form: 3 → "3",
// 0.25 → "0.25". Finite numbers only; 1e308 takes 309 digits.
inline std::string decimal_text(double x) {
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

}  // namespace orlith_engine::cmd::solver
