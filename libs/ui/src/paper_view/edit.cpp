#include "orlith_ui/paper_view/edit.h"

namespace orlith_ui::paper_view {

// Headers and footers are not edited in place yet: no edit is ever open, and no option has a sheet to go to.
std::optional<std::uint32_t> cancel(SheetApp&) { return std::nullopt; }

void set_option(SheetApp&, std::string_view, bool) {}

}  // namespace orlith_ui::paper_view
