#pragma once

#include <string_view>

// The product's public addresses; empty until the project has web pages, and
// nothing links to an empty address.
namespace orlith_ui::product {

inline constexpr std::string_view NAME = "Plenara Zarara";
inline constexpr std::string_view SITE = "";
inline constexpr std::string_view SUPPORT = "";

}  // namespace orlith_ui::product
