#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_ui {
struct SheetApp;
}

// Header and footer editing in the page layout view.
namespace orlith_ui::paper_view {

// Ends a header or footer edit without saving it; the sheet it was on, when one was open.
std::optional<std::uint32_t> cancel(SheetApp& app);
// Sets "differentFirst" or "differentOddEven" for the sheet whose header or footer is edited.
void set_option(SheetApp& app, std::string_view option, bool value);

}  // namespace orlith_ui::paper_view
