#pragma once

#include <string_view>

namespace orlith_xlsx::pivot {

// Pivot field and calculated-field names match when their full Unicode lower-case
// forms are equal.
bool same(std::string_view a, std::string_view b);

}  // namespace orlith_xlsx::pivot
