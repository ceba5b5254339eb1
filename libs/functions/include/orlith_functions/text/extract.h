#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

// Taking, measuring, finding and replacing parts of texts. Positions and counts
// are characters; the B rows share these bodies. Each returns its value before
// `util::finish`.
namespace orlith_functions::text {

Result left(std::span<const Arg> args);
Result right(std::span<const Arg> args);
Result mid(std::span<const Arg> args);
Result len(std::span<const Arg> args);
Result replace(std::span<const Arg> args);
// FIND without wildcards (case-sensitive), SEARCH with them (case-blind).
Result find_impl(std::span<const Arg> args, bool wildcards);
Result substitute(std::span<const Arg> args);
Result exact(std::span<const Arg> args);

}  // namespace orlith_functions::text
