#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::panes {

// What a pane's content draws with: the controller, the surface of the scroll area and
// the list of controls agents see.
struct PaneDraw {
    SheetApp& app;
    gui::Surface ui;
    std::vector<dialogs::Item>& items;
};

void comments_pane(PaneDraw draw);
void selection_pane(PaneDraw draw);
void watch_pane(PaneDraw draw);
// The settings of the selected chart.
void format_chart(SheetApp& app, PaneDraw draw);

// A small button noted for agents, with a tooltip when one is given.
bool small_button(PaneDraw draw, std::string_view caption, std::string_view tooltip = {});
// An italic-looking muted line for an empty list.
void empty_text(PaneDraw draw, std::string_view text);

}  // namespace orlith_ui::panes
