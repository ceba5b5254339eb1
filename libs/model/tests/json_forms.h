#pragma once

// Helpers for tests of document forms: the text a value writes, and the message
// of a failed read without its position.

#include <string>
#include <string_view>

#include "orlith_core/json/record.h"

namespace orlith_model::testing {

std::string text_of(const auto& value) {
    std::string out;
    orlith_core::json::to_text(value, out);
    return out;
}

// The failure of reading `text` as a T, "" when it reads.
template <typename T>
std::string read_failure(std::string_view text) {
    auto read = orlith_core::json::from_text<T>(text);
    if (read) return "";
    const std::string& message = read.error();
    return message.substr(0, message.rfind(" at line "));
}

}  // namespace orlith_model::testing
