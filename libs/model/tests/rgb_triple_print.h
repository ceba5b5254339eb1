#pragma once

#include <ostream>

#include "orlith_model/style/color.h"

// In the triple's own namespace, where gtest looks for a printer; a test file
// of a batch stands in a namespace of its own.
namespace orlith_model::style {
inline void PrintTo(RgbTriple c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace orlith_model::style
