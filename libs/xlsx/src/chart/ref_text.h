#pragma once

#include <string>
#include <string_view>

namespace orlith_xlsx::chart {

// A reference formula of the part as the model keeps it: trimmed, one leading "=" cut.
std::string ref_text(std::string_view formula);

}  // namespace orlith_xlsx::chart
