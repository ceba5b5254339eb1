#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

// Letter case through ICU's root locale, never the process locale.
namespace orlith_functions::text {

// Full mappings of the whole text; LOWER applies the final-sigma rule.
Result lower(std::span<const Arg> args);
Result upper(std::span<const Arg> args);
// Upper case after a non-letter, lower case after a letter, one character at a time.
Result proper(std::span<const Arg> args);

}  // namespace orlith_functions::text
