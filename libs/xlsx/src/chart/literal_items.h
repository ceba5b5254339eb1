#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::chart {

// The inside of an array constant without its braces, for literal data.
std::string_view literal_body(std::string_view text) noexcept;

// A number literal's counted point that holds no number: an error value, which no
// number element holds, so it stays a gap at its index.
inline constexpr std::string_view GAP_ITEM = "#N/A";

struct LiteralItem {
    std::string text;
    bool quoted = false;  // written in double quotes: text, even where it reads as a number
};

// Items of a literal: "," and ";" split outside double quotes, "" inside quotes is one
// quote, white space around a quoted part is dropped and an unquoted item trimmed.
// Always at least one item.
std::vector<LiteralItem> literal_items(std::string_view body);

}  // namespace orlith_xlsx::chart
