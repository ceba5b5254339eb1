#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Sort dialog: a list of levels (column, what to compare, order) kept in
// the values as "levels", and "header".
namespace orlith_ui::dialogs {

// Draws the levels and runs "data.sort" on OK; the dialog closes whatever the outcome.
void sort(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);

namespace sort_levels {

std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

// "header" as a flag: anything but a boolean reads true.
bool header(const nlohmann::json& values);
// A copy of "levels" (none when it is not an array), every element an object.
nlohmann::json levels(const nlohmann::json& values);

// A level's column text, "A" when there is none.
std::string column(const nlohmann::json& level);
// What a level compares: its "by" text, "values" when there is none.
std::string by(const nlohmann::json& level);
// The combo's face for a "by" value: unknown texts show "Cell Values".
std::string_view by_face(std::string_view by);
bool descending(const nlohmann::json& level);

// Removes level `index` unless it is the last one left.
void remove(nlohmann::json& levels, std::size_t index);
void add(nlohmann::json& levels);
// What OK sends: {"header", "keys"}, with no range, so the selection is sorted.
nlohmann::json params(bool header, const nlohmann::json& levels);

// The columns of the range the dialog sorts, as its column boxes name them.
struct Columns {
    std::uint32_t first = 0;           // the range's first column
    std::vector<std::string> headers;  // the texts of its first row, one a column
};

// The columns of the range "data.sort" takes for the selection; none when it finds no range.
Columns sorted_columns(const SheetApp& app);

// A column's name in its box: its header text when the list has headers and
// the text is not blank, else "Column " and its letters.
std::string column_name(const Columns& columns, std::string_view letters, bool header);
// The column letters a typed name picks: a header text (when the list has
// headers; case and surrounding blanks do not matter), else "Column X" or "X"
// for a column of the range. None when the name matches nothing.
std::optional<std::string> column_from_name(const Columns& columns, std::string_view name, bool header);

}  // namespace sort_levels

}  // namespace orlith_ui::dialogs
