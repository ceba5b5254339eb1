#pragma once

#include <string>
#include <string_view>

// Reference texts that pivot tables write.
namespace orlith_engine::pivot {

// The sheet name as a reference writes it: bare when it is not empty, holds only
// letters, digits (Unicode's included), "." and "_", does not begin with an
// ASCII digit and reads back bare; otherwise in apostrophes, each inside doubled.
std::string quote_sheet(std::string_view name);

}  // namespace orlith_engine::pivot
