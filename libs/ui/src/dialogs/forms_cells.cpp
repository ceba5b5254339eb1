/*
 * Builds the small forms for cells, rows, columns and sheets. A builder hands Dialog::form a kind,
 * a title, a command name, the fields and a JSON object of starting values, and the keys in that
 * object match the field keys so that a field finds its value. A value whose key has no field is
 * carried in the dialog without being shown. Builders that need the current state read it from the
 * app's session and fall back to a fixed value or null when no sheet is active. series_params
 * works at the other end, on the collected parameters.
 */
#include "forms_cells.h"

#include <cmath>

#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::forms_cells {

using nlohmann::json;

namespace {

// Null has two causes here: no open document, or a workbook that reports no active sheet. Callers
// must test the result before using it.
const orlith_model::sheet::Sheet* active_sheet(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return nullptr;
    const auto index = doc->wb->active_sheet_index();
    return index ? doc->wb->sheet(*index) : nullptr;
}

// Moves the field into the vector. A braced list would copy it instead, since the elements of an
// initializer list are const.
std::vector<Field> one(Field field) {
    std::vector<Field> fields;
    fields.push_back(std::move(field));
    return fields;
}

// Shared by insert_cells and insert_paste, so an option added here shows up in both forms.
const std::vector<field::Option> SHIFT_SIDEWAYS_OR_DOWN = {{"right", "Shift cells right"}, {"down", "Shift cells down"}};
const std::vector<field::Option> WHOLE_LINES = {{"row", "Entire row"}, {"column", "Entire column"}};

// Takes the list by value, so appending the whole-line options leaves the shared constant as it
// was. The two shift options become four: "right", "down", "row", "column".
std::vector<field::Option> with_whole_lines(std::vector<field::Option> options) {
    options.insert(options.end(), WHOLE_LINES.begin(), WHOLE_LINES.end());
    return options;
}

}  // namespace

// The date unit is offered and preset for the linear and growth types too. "stop" is the one field
// here without a starting value.
std::optional<Dialog> series(SheetApp&, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Choice{{{"columns", "Columns"}, {"rows", "Rows"}}, "direction", "Series in"});
    fields.emplace_back(field::Choice{{{"linear", "Linear"}, {"growth", "Growth"}, {"date", "Date"}}, "type", "Type"});
    fields.emplace_back(field::Choice{
        {{"day", "Day"}, {"weekday", "Weekday"}, {"month", "Month"}, {"year", "Year"}}, "dateUnit", "Date unit"});
    fields.emplace_back(field::Number{"step", "Step value:"});
    // A text rather than a number field, so that it can be left blank. series_params later turns
    // the text into a number or drops the key.
    fields.emplace_back(field::Text{"stop", "Stop value:"});
    return Dialog::form("series", "Series", "edit.fillSeries", std::move(fields),
                        {{"dateUnit", "day"}, {"direction", "columns"}, {"step", 1}, {"type", "linear"}});
}

// One key, "shift", carries both kinds of answer: a direction to move cells in, or "row" or
// "column" for whole lines. The command has to tell them apart by value.
std::optional<Dialog> insert_cells(SheetApp&, const json&) {
    return Dialog::form("insertCells", "Insert", "home.insertCells",
                        one(field::Choice{with_whole_lines(SHIFT_SIDEWAYS_OR_DOWN), "shift", "Insert"}),
                        {{"shift", "down"}});
}

// Offers the two directions alone, without whole lines, and goes to a different command than
// insert_cells.
std::optional<Dialog> insert_paste(SheetApp&, const json&) {
    return Dialog::form("insertPaste", "Insert Paste", "home.insertCopiedCells",
                        one(field::Choice{SHIFT_SIDEWAYS_OR_DOWN, "shift", "Insert"}), {{"shift", "down"}});
}

// Deleting closes a gap, so the directions are the reverse of those for inserting: "left" and "up"
// in place of "right" and "down".
std::optional<Dialog> delete_cells(SheetApp&, const json&) {
    return Dialog::form(
        "deleteCells", "Delete", "home.deleteCells",
        one(field::Choice{with_whole_lines({{"left", "Shift cells left"}, {"up", "Shift cells up"}}), "shift", "Delete"}),
        {{"shift", "up"}});
}

// Starts from the height of the active cell's row, or 20 when there is no active sheet. An
// infinite or NaN height becomes null, because JSON text has no way to write such numbers.
std::optional<Dialog> row_height(SheetApp& app, const json&) {
    const auto* sheet = active_sheet(app);
    // A sheet that is not null implies an open document, so the second active_doc() call needs no
    // test of its own. The dereference must stay behind the sheet test.
    const double height = sheet != nullptr ? sheet->row_height(app.session.active_doc()->sel.active.row) : 20.0;
    return Dialog::form("rowHeight", "Row Height", "home.rowHeight",
                        one(field::Number{"height", "Row height (pixels):"}),
                        {{"height", std::isfinite(height) ? json(height) : json(nullptr)}});
}

// Works in characters, whereas row_height and default_width work in pixels.
std::optional<Dialog> column_width(SheetApp& app, const json&) {
    return Dialog::form("columnWidth", "Column Width", "home.columnWidth",
                        one(field::Number{"chars", "Column width (characters):"}),
                        {{"chars", defaults::column_chars(app.session)}});
}

std::optional<Dialog> default_width(SheetApp&, const json&) {
    return Dialog::form("defaultWidth", "Standard Width", "home.defaultWidth",
                        one(field::Number{"width", "Standard column width (pixels):"}), {{"width", 64}});
}

// With no active sheet the name starts as null, not as an empty text.
std::optional<Dialog> rename_sheet(SheetApp& app, const json&) {
    const auto* sheet = active_sheet(app);
    return Dialog::form("renameSheet", "Rename Sheet", "sheet.rename", one(field::Text{"name", "Name:"}),
                        {{"name", sheet != nullptr ? json(sheet->name) : json(nullptr)}});
}

// "sheet" has no field. When the argument names one, it travels in the starting values beside the
// fields: {"sheet": 2} gives copy false, to 0 and sheet 2. Without it the key is absent rather
// than null, so the two cases stay distinct.
std::optional<Dialog> move_sheet(SheetApp& app, const json& argument) {
    std::vector<Field> fields;
    fields.emplace_back(field::Number{"to", "Before sheet (position, 0 = first):"});
    fields.emplace_back(field::Check{"copy", "Create a copy"});
    fields.emplace_back(field::Note{defaults::sheet_list_note(app.session)});
    json values = {{"copy", false}, {"to", 0}};
    if (argument.is_object() && argument.contains("sheet")) values["sheet"] = argument["sheet"];
    return Dialog::form("moveSheet", "Move or Copy", "sheet.move", std::move(fields), values);
}

// The hidden names come from the argument, not from the workbook, so the caller must supply them.
// The first one is filled in, and the note lists them all.
std::optional<Dialog> unhide_sheet(SheetApp&, const json& argument) {
    const auto hidden = defaults::hidden_sheets(argument);
    std::vector<Field> fields;
    fields.emplace_back(field::Text{"sheet", "Unhide sheet:"});
    fields.emplace_back(field::Note{"Hidden:\n" + defaults::joined(hidden, ", ")});
    // front() on an empty list is undefined, hence the test. With nothing hidden the box starts
    // empty.
    return Dialog::form("unhideSheet", "Unhide", "sheet.unhide", std::move(fields),
                        {{"sheet", hidden.empty() ? std::string() : hidden.front()}});
}

// "what" and "operation" are independent choices and both are preset. The three check boxes have
// no starting value.
std::optional<Dialog> paste_special(SheetApp&, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Choice{{{"all", "All"},
                                       {"formulas", "Formulas (F)"},
                                       {"values", "Values (V)"},
                                       {"formats", "Formats (T)"},
                                       {"comments", "Comments and notes (C)"},
                                       {"validation", "Validation"},
                                       {"allExceptBorders", "All except borders"},
                                       {"columnWidths", "Column widths"},
                                       {"formulasAndNumberFormats", "Formulas and number formats"},
                                       {"valuesAndNumberFormats", "Values and number formats"}},
                                      "what",
                                      "Paste"});
    fields.emplace_back(field::Choice{{{"none", "None"},
                                       {"add", "Add"},
                                       {"subtract", "Subtract"},
                                       {"multiply", "Multiply"},
                                       {"divide", "Divide"}},
                                      "operation",
                                      "Operation"});
    fields.emplace_back(field::Check{"skipBlanks", "Skip blanks"});
    fields.emplace_back(field::Check{"transpose", "Transpose (E)"});
    fields.emplace_back(field::Check{"link", "Paste Link"});
    return Dialog::form("pasteSpecial", "Paste Special", "edit.pasteSpecial", std::move(fields),
                        {{"operation", "none"}, {"what", "all"}});
}

std::optional<Dialog> go_to_special(SheetApp&, const json&) {
    return Dialog::form("goToSpecial", "Go To Special", "edit.goToSpecial",
                        one(field::Choice{{{"blanks", "Blanks"},
                                           {"constants", "Constants"},
                                           {"formulas", "Formulas"},
                                           {"notes", "Notes"},
                                           {"errors", "Errors"},
                                           {"numbers", "Numbers"},
                                           {"text", "Text"},
                                           {"currentRegion", "Current region"},
                                           {"lastCell", "Last cell"},
                                           {"visible", "Visible cells only"},
                                           {"conditionalFormats", "Conditional formats"},
                                           {"dataValidation", "Data validation"}},
                                          "kind",
                                          "Select"}),
                        {{"kind", "blanks"}});
}

// Run it once per set of parameters. The text "10" becomes the number 10, but a second run would
// find a number instead of a text and remove it. A number too large to be finite stays under its
// key as null, which keeps it apart from a missing stop.
void series_params(json& params) {
    const auto stop = params.find("stop");
    if (stop == params.end()) return;
    // get_ref throws when the value is not a string, so the type is tested first. Other types
    // count as unreadable and are dropped below.
    const auto number = stop->is_string() ? number_from_text(stop->get_ref<const std::string&>()) : std::nullopt;
    if (!number) {
        // Erasing invalidates the iterator, so the function must return before the assignment that
        // follows.
        params.erase(stop);
        return;
    }
    *stop = std::isfinite(*number) ? json(*number) : json(nullptr);
}

}  // namespace orlith_ui::dialogs::forms_cells
