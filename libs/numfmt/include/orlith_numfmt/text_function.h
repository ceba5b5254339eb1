#pragma once

#include <string>
#include <string_view>

#include "orlith_core/date.h"
#include "orlith_core/value.h"

namespace orlith_numfmt {

// The TEXT worksheet function: a value shown under a format text, without colour
// or fill. Text that reads as a number is formatted as that number.
orlith_core::value::ErrorOr<std::string> text_function(const orlith_core::value::Value& value,
                                                       std::string_view format_text,
                                                       orlith_core::date::DateSystem system);

}  // namespace orlith_numfmt
