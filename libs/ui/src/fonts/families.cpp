/*
 * Supplies the font families to offer from a fixed list. No installed fonts are looked up and none
 * are bound here: both of those functions return an empty list whatever they are given.
 */
#include <array>

#include "orlith_ui/fonts.h"

namespace orlith_ui::fonts {
namespace {

constexpr std::array<std::string_view, 17> BUILT_IN = {
    "Aptos",     "Aptos Narrow", "Arial",          "Calibri",  "Cambria",  "Candara",
    "Consolas",  "Courier New",  "Garamond",       "Georgia",  "Helvetica", "Helvetica Neue",
    "Segoe UI",  "Tahoma",       "Times New Roman", "Trebuchet MS", "Verdana",
};

}  // namespace

std::span<const std::string_view> families() noexcept { return BUILT_IN; }

std::vector<std::string> installed_among(std::span<const std::string>) { return {}; }

std::vector<std::string> bind_family(gui::FontSet&, std::string_view) { return {}; }

}  // namespace orlith_ui::fonts
