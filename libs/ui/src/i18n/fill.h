#pragma once

#include <string>
#include <string_view>

namespace orlith_ui::i18n {

// A translated template with every "{name}" placeholder of that name replaced by the value.
std::string fill(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace orlith_ui::i18n
