/*
 * Describes the Data tab as constant tables and leaves drawing and clicks to draw_row_groups. ROWS
 * lists the controls from left to right, split into groups by SEPARATOR, and HEADS supplies a
 * title and icon per group in the same order. Drop-down rows point to their own item and target
 * tables.
 */
#include <nlohmann/json.hpp>

#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon/rows.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;

// Ties a drop-down row to its popup, so the two values must differ from one another.
constexpr const char* VALIDATION_MENU = "ribbon.validation_menu";
constexpr const char* WHAT_IF_MENU = "ribbon.what_if_menu";

// The second field is an action: with the "dialog:" prefix it names a dialog, without it a
// command. The last entry reuses data.validation and passes clear as true to remove validation.
const MenuItem VALIDATION_ITEMS[] = {
    {"Data Validation…", "dialog:dataValidation"},
    {"Circle Invalid Data", "data.circleInvalid"},
    {"Clear Validation", "data.validation", {{"clear", true}}},
};
const MenuItem WHAT_IF_ITEMS[] = {
    {"Goal Seek…", "dialog:goalSeek"},
    {"Scenario Manager…", "data.scenarioManager"},
    {"Data Table…", "data.dataTable"},
};
// Not a copy of the item list: the first item opens dialog:dataValidation, but its target here is
// data.validation. The What-If targets below do repeat their items' actions.
constexpr std::string_view VALIDATION_TARGETS[] = {"data.validation", "data.circleInvalid"};
constexpr std::string_view WHAT_IF_TARGETS[] = {"dialog:goalSeek", "data.scenarioManager", "data.dataTable"};

// Defined ahead of ROWS, which copies it: objects in one file are initialised from top to bottom.
// In ROWS, neighbouring small controls share a letter and big ones have 0. Tip::Badge rows name
// their target before their action; the two are alike except for Get Data, with data.getData and
// dialog:open. Tip::None rows leave the target empty.
const Row SEPARATOR{"-"};

// No control passes a range: every command takes the selection or its own default.
const Row ROWS[] = {
    {"Get Data\n(Text/CSV)", "Import a text or CSV file", Widget::Big, Icon::Folder, 0, Tip::Badge, "data.getData",
     "dialog:open"},
    SEPARATOR,
    {"", "Sort A to Z", Widget::Small, Icon::SortAscending, 'A', Tip::Badge, "data.sortAscending",
     "data.sortAscending"},
    {"", "Sort Z to A", Widget::Small, Icon::SortDescending, 'A', Tip::Badge, "data.sortDescending",
     "data.sortDescending"},
    {"Sort", "Custom Sort", Widget::Big, Icon::SortFilter, 0, Tip::Badge, "dialog:sort", "dialog:sort"},
    {"Filter", "Filter (⌘⇧F)", Widget::Big, Icon::Filter, 0, Tip::Badge, "data.filter", "data.filter"},
    {"Clear", "Clear Filter", Widget::Small, Icon::Eraser, 'B', Tip::Badge, "data.clearFilter", "data.clearFilter"},
    {"Reapply", "Reapply", Widget::Small, Icon::Redo, 'B', Tip::Badge, "data.reapply", "data.reapply"},
    SEPARATOR,
    {"Text to\nColumns", "Text to Columns", Widget::Big, Icon::TextToColumns, 0, Tip::Badge,
     "dialog:textToColumns", "dialog:textToColumns"},
    {"Flash\nFill", "Flash Fill (⌘E)", Widget::Big, Icon::FillDown, 0, Tip::Badge, "edit.flashFill",
     "edit.flashFill"},
    {"Remove\nDuplicates", "Remove Duplicates", Widget::Big, Icon::RemoveDuplicates, 0, Tip::Badge,
     "dialog:removeDuplicates", "dialog:removeDuplicates"},
    {.label = "Data\nValidation",
     .tooltip = "Data Validation",
     .icon = Icon::Validation,
     .tip = Tip::Extension,
     .menu = VALIDATION_MENU,
     .items = VALIDATION_ITEMS,
     .targets = VALIDATION_TARGETS},
    SEPARATOR,
    {.label = "What-If\nAnalysis",
     .tooltip = "What-If Analysis",
     .icon = Icon::Calculator,
     .tip = Tip::Extension,
     .menu = WHAT_IF_MENU,
     .items = WHAT_IF_ITEMS,
     .targets = WHAT_IF_TARGETS},
    {"Forecast\nSheet", "Forecast Sheet", Widget::Big, Icon::LineChart, 0, Tip::None, {}, "dialog:forecastSheet"},
    SEPARATOR,
    {"Group", "Group", Widget::Small, Icon::Group, 'C', Tip::Badge, "data.group", "data.group"},
    {"Ungroup", "Ungroup", Widget::Small, Icon::Ungroup, 'C', Tip::Badge, "data.ungroup", "data.ungroup"},
    {"Subtotal", "Subtotal", Widget::Small, Icon::Subtotal, 'C', Tip::Badge, "dialog:subtotal", "dialog:subtotal"},
    {"Show Detail", "Show Detail", Widget::Small, Icon::Plus, 'D', Tip::None, {}, "data.showDetail"},
    {"Hide Detail", "Hide Detail", Widget::Small, Icon::Minus, 'D', Tip::None, {}, "data.hideDetail"},
    SEPARATOR,
    {"Data\nAnalysis", "Data Analysis", Widget::Big, Icon::ColumnChart, 0, Tip::None, {}, "dialog:analysisToolPak"},
    SEPARATOR,
    {"Solver", "Solver", Widget::Big, Icon::InsertFunction, 0, Tip::None, {}, "dialog:solver"},
};

// Must stay in step with ROWS, whose six separators make seven groups for these seven heads.
// Adding, removing or moving a separator there calls for the same change here, or titles end up
// over the wrong controls.
constexpr GroupHead HEADS[] = {
    {"Get & Transform Data", Icon::Folder}, {"Sort & Filter", Icon::SortFilter}, {"Data Tools", Icon::TextToColumns},
    {"Forecast", Icon::LineChart},          {"Outline", Icon::Group},           {"Analysis", Icon::ColumnChart},
    {"Solver", Icon::InsertFunction},
};

}  // namespace

void data(SheetApp& app, gui::Surface ui) { draw_row_groups(app, ui, ROWS, HEADS); }

}  // namespace orlith_ui::ribbon
