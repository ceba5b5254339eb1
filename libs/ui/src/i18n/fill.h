#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orlith_ui::i18n {

// A translated template with every "{name}" placeholder of that name replaced by the value.
std::string fill(std::string_view text, std::string_view placeholder, std::string_view value);
// The same for each (placeholder, value) in turn.
std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace orlith_ui::i18n
