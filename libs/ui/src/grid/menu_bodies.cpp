#include "orlith_ui/grid/menu_bodies.h"

namespace orlith_ui::grid::menu_body {

void filter(SheetApp&, gui::Context&, const FilterMenu&, bool&) {}

void list(SheetApp&, gui::Context&, gui::Rect, const std::vector<std::string>&, orlith_core::addr::CellRef, bool&) {}

void header(SheetApp&, gui::Context&, HeaderKind, bool&) {}

void context(SheetApp&, gui::Context&, bool&) {}

}  // namespace orlith_ui::grid::menu_body
