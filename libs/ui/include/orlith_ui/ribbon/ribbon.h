#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/tables/table_style.h"
#include "orlith_model/features/table.h"
#include "orlith_model/style/style.h"
#include "orlith_model/style/theme.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::ribbon {

inline constexpr float PANEL_HEIGHT = 126;
inline constexpr float COLLAPSED_HEIGHT = 34;
inline constexpr float STRIP_HEIGHT = 32;
inline constexpr float BODY_FRAME_HEIGHT = 88;

// The fixed tabs, by English name, in strip order.
inline constexpr std::string_view FIXED_TABS[] = {"Home",     "Insert", "Draw", "Page Layout", "Formulas",
                                                  "Data",     "Review", "View", "Automate"};

// The title bar over the ribbon; drawn also over the File view.
void title_bar(SheetApp& app, gui::Context& ctx);
inline constexpr float TITLE_BAR_HEIGHT = 28;
// The bar's controls within `bar`, in the current window.
void title_bar_row(SheetApp& app, gui::Surface ui, gui::Rect bar);
// The System, Light and Dark choices, inside an open menu; a click runs "view.theme".
void theme_choices(SheetApp& app, gui::Surface ui);
// The ribbon panel: the tab strip and, unless collapsed, the active tab's body.
void show(SheetApp& app, gui::Context& ctx);

// The contextual tabs that apply to the active cell and selected object, in strip order.
std::vector<std::string_view> contextual_tabs(const SheetApp& app);
// The first of the active sheet's tables that holds the active cell, or null.
const orlith_model::features::Table* active_table(const SheetApp& app);

// The File button at the start of the tab strip.
void file_menu(SheetApp& app, gui::Surface ui);

// The line between two groups of a tab body; 13 × 72 of the row.
void sep(gui::Surface ui);
// That line between the group just drawn and the next, on the same row.
void between_groups(gui::Surface ui);

// The badge of a key-tip sequence centred on (x, y), showing what remains after
// the typed letters; nothing outside key-tip mode or once the sequence is typed.
void keytip(const SheetApp& app, gui::Context& ctx, std::string_view sequence, float x, float y);
// What a badge shows: the letters of `sequence` after `typed`, when it goes on past them.
std::optional<std::string_view> keytip_text(bool active, std::string_view typed, std::string_view sequence);
// A badge of `text` centred on `centre`.
void paint_keytip(gui::Painter& painter, const gui::Context& ctx, std::string_view text, gui::Vec2 centre);

// One menu entry: an English label ("-" is a separator line), a command id
// ("dialog:" and a kind opens that dialog) and the command's parameters.
struct MenuItem {
    std::string_view label;
    std::string_view id;
    nlohmann::json params = nlohmann::json::object();
};

// Draws the entries inside an open menu and performs the one clicked.
void menu_items(SheetApp& app, gui::Surface ui, std::span<const MenuItem> items);
// Does what a menu entry's id names, as a click on the entry does.
void perform(SheetApp& app, std::string_view id, const nlohmann::json& params);

// The Conditional Formatting menu's entries, drawn inside the open menu.
void cf_menu(SheetApp& app, gui::Surface ui);

// The galleries' fixed widths; their popups open with both size limits at these.
inline constexpr float CELL_STYLE_GALLERY_WIDTH = 520;
inline constexpr float TABLE_GALLERY_WIDTH = 430;

// The built-in cell styles as preview tiles, inside the open popup; a click applies one.
void cell_style_gallery(SheetApp& app, gui::Surface ui);
// One cell style tile: its fill, outline, bottom border and the name in its font. Only paints.
void paint_style_tile(gui::Painter& painter, gui::Rect rect, const orlith_model::style::Style& style,
                      const orlith_model::style::Theme& theme, std::string_view name, bool hovered);
// The built-in table styles as swatches, inside the open popup; a click runs
// `command` with {"style": name}.
void table_gallery(SheetApp& app, gui::Surface ui, std::string_view command);
// The preview of a table look in `rect`, its colours resolved in `theme`. Only paints.
void paint_table_swatch(gui::Painter& painter, gui::Rect rect, const orlith_engine::tables::TableLook& look,
                        const orlith_model::style::Theme& theme);

// The tab bodies, drawn in the body row.
void home(SheetApp& app, gui::Surface ui);
void insert(SheetApp& app, gui::Surface ui);
void draw(SheetApp& app, gui::Surface ui);
void page_layout(SheetApp& app, gui::Surface ui);
void formulas(SheetApp& app, gui::Surface ui);
void data(SheetApp& app, gui::Surface ui);
void review(SheetApp& app, gui::Surface ui);
void view(SheetApp& app, gui::Surface ui);
void automate(SheetApp& app, gui::Surface ui);
void table_design(SheetApp& app, gui::Surface ui);
void chart_design(SheetApp& app, gui::Surface ui);

}  // namespace orlith_ui::ribbon

namespace orlith_ui::paper_view {

// The Header & Footer tab's body; empty while no header or footer is edited.
void ribbon_tab(SheetApp& app, gui::Surface ui);
// The line between its groups, the ribbon's own.
void sep(gui::Surface ui);

}  // namespace orlith_ui::paper_view
