#pragma once

#include <string>
#include <string_view>

namespace orlith_engine::cmd::format {

// The number-format code of a format name ("Percentage" gives 0.00%), compared
// exactly; any other text is taken as a code and given back unchanged.
std::string format_code_for(std::string_view name);

}  // namespace orlith_engine::cmd::format
