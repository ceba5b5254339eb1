#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_engine::io {

// File contents carried inside JSON: standard base64 with padding, no line breaks.
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Accepts a data URL ("data:...,") or bare base64; whitespace and "=" are skipped
// anywhere, any other foreign character fails.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace orlith_engine::io
