#pragma once

#include <string>
#include <string_view>

namespace orlith_xlsx::sheet_write {

// The formula a time-period rule stands for at the anchor cell; a word not known
// means today.
std::string period_formula(std::string_view period, const std::string& anchor);

}  // namespace orlith_xlsx::sheet_write
