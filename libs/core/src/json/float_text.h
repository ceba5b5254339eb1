#pragma once

#include <string>

namespace orlith_core::json {

// Appends the shortest digits that read back as `value`: plain notation with a
// fractional part for decimal exponents in [min_plain, max_plain], else d.ddde±x.
// Non-finite values give "null".
void append_float(std::string& out, double value, int min_plain, int max_plain);
void append_float(std::string& out, float value, int min_plain, int max_plain);

}  // namespace orlith_core::json
