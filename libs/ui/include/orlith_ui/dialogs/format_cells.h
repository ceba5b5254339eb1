#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_model/style/style.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::dialogs {

// The Format Cells dialog ("formatCells"): six pages over the style in values
// "style", which is read at the start of each frame and written back at its end.
// OK runs "home.formatCells" with {"style": ...}; Cancel runs nothing.
void format_cells(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);

std::optional<Dialog> open_format_cells(SheetApp& app, const nlohmann::json& argument);

// The dialog's model, apart from drawing.
namespace format_cells_model {

// The pages, by the names the dialog's tab holds.
inline constexpr std::string_view PAGES[] = {"Number", "Alignment", "Font", "Border", "Fill", "Protection"};

// The number-format categories of the Number page, in order.
inline constexpr std::string_view CATEGORIES[] = {"General",  "Number",     "Currency", "Accounting",
                                                  "Short Date", "Long Date", "Time",     "Percentage",
                                                  "Fraction", "Scientific", "Text"};

// Values "style" as a style; the default style when it is missing or does not read.
orlith_model::style::Style read_style(const nlohmann::json& values);
// Values "style" from the style; when it cannot be written the old value stays.
void write_style(nlohmann::json& values, const orlith_model::style::Style& style);

// The category whose code is exactly `code`, if any.
std::optional<std::string_view> category_of(std::string_view code);

// "None": all six sides automatic and without a line.
void none_edges(orlith_model::style::Borders& borders);
// "Outline": the four outer sides thin and automatic; the diagonals stay.
void outline_edges(orlith_model::style::Borders& borders);

// A pick of the fill palette: "none" clears the fill, a colour text fills solid
// (automatic when it does not read as a colour).
void fill_pick(orlith_model::style::Fill& fill, std::string_view text);
// A pick of the font palette: "none" or an unreadable text is automatic.
orlith_model::style::Color font_colour_pick(std::string_view text);

// What OK sends: {"style": a copy of values "style"}; none without a style.
std::optional<nlohmann::json> params(const nlohmann::json& values);

}  // namespace format_cells_model

}  // namespace orlith_ui::dialogs
