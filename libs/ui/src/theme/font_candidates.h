#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/theme/font_set.h"

namespace orlith_ui::theme {

// The variable's value when it is set and valid UTF-8.
std::optional<std::string> env_text(const FontFiles& files, const char* name);

// The candidates of one of the eight named families.
std::vector<FontCandidate> named_candidates(std::string_view family, const FontFiles& files);

}  // namespace orlith_ui::theme
