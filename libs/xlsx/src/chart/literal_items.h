#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::chart {

// The inside of an array constant without its braces, for literal data.
std::string_view literal_body(std::string_view text) noexcept;

// Items of a number literal: split at every "," and ";".
std::vector<std::string_view> number_items(std::string_view body);

// Items of a text literal: "," and ";" split outside double quotes, "" inside quotes is
// one quote, white space around a quoted part is dropped and an unquoted item trimmed.
// Always at least one item.
std::vector<std::string> text_items(std::string_view body);

}  // namespace orlith_xlsx::chart
