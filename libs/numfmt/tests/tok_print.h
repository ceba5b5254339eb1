#pragma once

#include <ostream>

#include "orlith_numfmt/parse.h"

// In the token's own namespace, where gtest looks for a printer; a test file
// of a batch stands in a namespace of its own.
namespace orlith_numfmt::parse {
// Readable failure output: the kind and the literal text.
inline void PrintTo(const Tok& t, std::ostream* os) {
    *os << "Tok(" << int(t.kind) << " '" << t.literal_text() << "' " << int(t.date.unit) << ")";
}
}  // namespace orlith_numfmt::parse
