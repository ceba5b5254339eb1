#include "orlith_ui/grid/select_ranges.h"

#include <span>

#include "orlith_ui/grid/select_commands.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

void select_ranges(SheetApp& app, const orlith_core::addr::RangeRef& range, bool additive, std::uint32_t row,
                   std::uint32_t col) {
    const auto* doc = app.session.active_doc();
    std::span<const RangeRef> current;
    if (additive && doc != nullptr) current = doc->sel.ranges;
    // Selection changes run on the session: a refusal leaves the selection as it was.
    (void)app.session.run("selection.set", select_ranges_params(current, range, additive, {row, col}));
}

}  // namespace orlith_ui::grid
