#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith_xlsx::tables {

// The name a function call carries in a package ("_xlfn.XLOOKUP",
// "_xlfn._xlws.FILTER"); none when the file form writes it as it is.
std::optional<std::string> file_function_name(std::string_view name);

}  // namespace orlith_xlsx::tables
