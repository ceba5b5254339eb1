#pragma once

#include <optional>
#include <string_view>

namespace orlith_engine::io {

// The pieces of a path's file name, by "/" and "." alone: a trailing separator
// is ignored, and "book." has the empty extension, not ".".

// The last component, or none for "", a root, "." and "..".
std::optional<std::string_view> last_component(std::string_view path) noexcept;
// The text after the name's last dot; none without a dot or when the only dot comes first.
std::optional<std::string_view> extension(std::string_view name) noexcept;
// The name without its extension ("book" of "book.", ".xlsx" of ".xlsx").
std::string_view stem(std::string_view name) noexcept;

}  // namespace orlith_engine::io
