#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

// Characters and their codes: Windows-1252 for CHAR and CODE, Unicode for
// UNICHAR and UNICODE.
namespace orlith_functions::text {

Result char_(std::span<const Arg> args);
Result code(std::span<const Arg> args);
Result unichar(std::span<const Arg> args);
Result unicode(std::span<const Arg> args);

}  // namespace orlith_functions::text
