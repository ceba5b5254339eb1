#pragma once

// Helpers for tests of document forms: the text a value writes, the message
// of a failed read without its position, and documents edited key by key.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orlith_core/json/record.h"

namespace orlith_model::testing {

std::string text_of(const auto& value) {
    std::string out;
    EXPECT_TRUE(orlith_core::json::to_text(value, out));
    return out;
}

// A read failure's message without its " at line L column C".
std::string without_position(const std::string& message);

// The failure of reading `text` as a T, "" when it reads.
template <typename T>
std::string read_failure(std::string_view text) {
    auto read = orlith_core::json::from_text<T>(text);
    if (read) return "";
    return without_position(read.error());
}

// The object `text` with one key's value replaced by the JSON `value`, or the
// key removed when `value` is empty.
std::string with_key(const std::string& text, const std::string& key, const std::string& value);

}  // namespace orlith_model::testing
