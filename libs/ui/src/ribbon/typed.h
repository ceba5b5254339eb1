#pragma once

#include <string_view>

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// The key-tip letters typed so far; empty outside key-tip mode.
std::string_view typed_letters(const SheetApp& app) noexcept;

}  // namespace orlith_ui::ribbon
