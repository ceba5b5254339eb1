#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

namespace orlith_functions::text {

// Only U+0020 counts as a space.
Result trim(std::span<const Arg> args);
// Drops U+0000 to U+001F only.
Result clean(std::span<const Arg> args);
// A text as it is; anything else but an error is the empty text.
Result t(std::span<const Arg> args);

}  // namespace orlith_functions::text
