/*
 * Builds the forms for data tools, names, conditional formats, links, pictures, charts and
 * sparklines, and reshapes some of their results. A builder merges defaults from the session with
 * members of the argument into the starting values, including some that have no field and simply
 * travel to the command. The functions ending in _params then edit the collected parameters in
 * place to suit the command. For pictures, browse starts a choice, which ends either in its own
 * callback or, for a chooser that delivers contents later, in take_arrived. Both store their
 * result in the dialog's values, as "path" or as "base64".
 */
#include "orlith_ui/dialogs/forms_data.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/io/base64.h"
#include "orlith_ui/dialogs/cf_rules.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::forms_data {

using nlohmann::json;

namespace {

// The argument's member as it is; null when the argument is no object or lacks it.
json member(const json& argument, const char* key) {
    // json::value throws on anything but an object, so the type is tested first. A missing member
    // and one that is null look the same to the caller.
    return argument.is_object() ? argument.value(key, json(nullptr)) : json(nullptr);
}

// Nothing is returned for a missing member or one of another type, so callers can chain value_or.
// An empty text counts as present and is returned as it is.
std::optional<std::string> text_member(const json& argument, const char* key) {
    const json value = member(argument, key);
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// Lets a form made of plain texts be written as a list of key and label pairs. Each one is
// converted to a Field and can be followed by fields of other kinds.
std::vector<Field> text_fields(std::initializer_list<field::Text> texts) {
    return {texts.begin(), texts.end()};
}

// Only the JSON boolean true counts. A missing key, null, the number 1 or the text "true" all read
// as not ticked.
bool ticked(const json& params, const char* key) {
    const auto found = params.find(key);
    return found != params.end() && *found == true;
}

// The message takes the dialog's own title, so it reads correctly for either placement. The limit
// is written out in the text and must change together with MAX_PICTURE_BYTES.
void refuse(SheetApp& app, const Dialog& dialog) {
    app.message = Message{dialog.title, "Choose a PNG or JPEG no larger than 16 MB."};
}

}  // namespace

// "columnsText" starts without a value, and its label tells the user that blank stands for all
// columns.
std::optional<Dialog> remove_duplicates(SheetApp&, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Check{"header", "My data has headers"});
    fields.emplace_back(field::Text{"columnsText", "Columns (blank = all, e.g. A,C):"});
    return Dialog::form("removeDuplicates", "Remove Duplicates", "data.removeDuplicates", std::move(fields),
                        {{"header", true}});
}

// The grouping column starts as "A" whatever is selected, because the session is not consulted.
std::optional<Dialog> subtotal(SheetApp&, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Text{"groupBy", "At each change in (column letter):"});
    fields.emplace_back(field::Choice{{{"sum", "Sum"},
                                       {"count", "Count"},
                                       {"average", "Average"},
                                       {"max", "Max"},
                                       {"min", "Min"},
                                       {"product", "Product"}},
                                      "function",
                                      "Use function"});
    fields.emplace_back(field::Text{"columnsText", "Add subtotal to (columns, e.g. C,D):"});
    return Dialog::form("subtotal", "Subtotal", "data.subtotal", std::move(fields),
                        {{"function", "sum"}, {"groupBy", "A"}});
}

// The keys "tab", "semicolon", "comma" and "space" are read again by text_to_columns_params, so
// rename them in both places. Tab and comma start ticked, and the destination starts at the active
// cell.
std::optional<Dialog> text_to_columns(SheetApp& app, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Check{"tab", "Tab"});
    fields.emplace_back(field::Check{"semicolon", "Semicolon"});
    fields.emplace_back(field::Check{"comma", "Comma"});
    fields.emplace_back(field::Check{"space", "Space"});
    fields.emplace_back(field::Text{"other", "Other:"});
    fields.emplace_back(field::Check{"treatConsecutive", "Treat consecutive delimiters as one"});
    fields.emplace_back(field::Text{"destination", "Destination:"});
    return Dialog::form("textToColumns", "Convert Text to Columns", "data.textToColumns", std::move(fields),
                        {{"comma", true}, {"destination", defaults::active_cell_text(app.session)}, {"tab", true}});
}

// The four range and date texts get no starting value. Their labels tell the user what a blank one
// stands for, so filling them in here would hide that choice.
std::optional<Dialog> forecast_sheet(SheetApp&, const json&) {
    std::vector<Field> fields = text_fields({
        {"timeline", "Timeline range (blank: first column of the selection):"},
        {"values", "Values range (blank: second column of the selection):"},
        {"end", "Forecast end (date or number; blank: a third of the history):"},
        {"forecastStart", "Forecast start (a date or number in the history; blank: after the last point):"},
    });
    fields.emplace_back(field::Check{"confidenceInterval", "Confidence interval"});
    // Texts, not numbers: the command reads "95" and "auto" itself.
    fields.emplace_back(field::Text{"confidence", "Confidence level (%):"});
    fields.emplace_back(field::Text{"seasonality", "Seasonality (auto, 0 for none, or a season length):"});
    fields.emplace_back(
        field::Choice{{{"interpolate", "Interpolation"}, {"zeros", "Zeros"}}, "fillMissing", "Fill missing points using"});
    fields.emplace_back(field::Choice{{{"average", "Average"},
                                       {"count", "Count"},
                                       {"counta", "CountA"},
                                       {"max", "Max"},
                                       {"median", "Median"},
                                       {"min", "Min"},
                                       {"sum", "Sum"}},
                                      "aggregate",
                                      "Aggregate duplicates using"});
    fields.emplace_back(field::Check{"statistics", "Include forecast statistics"});
    fields.emplace_back(field::Choice{{{"line", "Line chart"}, {"column", "Column chart"}}, "chart", "Chart"});
    return Dialog::form("forecastSheet", "Create Forecast Worksheet", "data.forecastSheet", std::move(fields),
                        {{"aggregate", "average"},
                         {"chart", "line"},
                         {"confidence", "95"},
                         {"confidenceInterval", true},
                         {"fillMissing", "interpolate"},
                         {"seasonality", "auto"}});
}

// Serves both for a new name and for editing one. Defaults are set first, and then each text
// member of the argument replaces its default: {"name": "Rate", "oldName": "Rate"} keeps the
// selection as "refersTo" and "Workbook" as scope, adds both names and gives the title "Edit
// Name". Members that are not texts are ignored, so a null "scope" leaves the default in place.
std::optional<Dialog> define_name(SheetApp& app, const json& argument) {
    json values = {{"refersTo", defaults::selection_reference(app.session)}, {"scope", "Workbook"}};
    // "oldName" and "oldScope" have no field: they ride along to the command.
    for (const char* key : {"name", "scope", "comment", "refersTo", "oldName", "oldScope"})
        if (auto text = text_member(argument, key)) values[key] = std::move(*text);
    // The mere presence of a text "oldName" decides the title, even if that text is empty.
    const bool editing = text_member(argument, "oldName").has_value();
    return Dialog::form("defineName", editing ? "Edit Name" : "New Name", "formulas.defineName",
                        text_fields({{"name", "Name:"},
                                     {"scope", "Scope (Workbook or sheet name):"},
                                     {"comment", "Comment:"},
                                     {"refersTo", "Refers to:"}}),
                        values);
}

// "pivot" has no field and is carried to the command as given. Members the argument lacks become
// null.
std::optional<Dialog> pivot_calculated_field(SheetApp&, const json& argument) {
    return Dialog::form("pivotCalculatedField", "Insert Calculated Field", "pivot.calculatedField",
                        text_fields({{"name", "Name:"}, {"formula", "Formula:"}}),
                        {{"formula", member(argument, "formula")},
                         {"name", member(argument, "name")},
                         {"pivot", member(argument, "pivot")}});
}

// The rule type and operator choose the fields, and both also go into the values because the
// command needs them. A missing operator is null in the values but an empty text for rule_fields,
// which takes text. "period" and "preset" are set for every type. cf_quick_params later wraps the
// whole set.
std::optional<Dialog> cf_quick(SheetApp&, const json& argument) {
    const std::string type = text_member(argument, "type").value_or("cellIs");
    const json op = member(argument, "operator");
    const std::string title = text_member(argument, "title").value_or("Conditional Formatting");
    return Dialog::form("cfQuick", title, "home.conditionalFormat",
                        cf_rules::rule_fields(type, op.is_string() ? op.get_ref<const std::string&>() : ""),
                        {{"operator", op}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", type}});
}

std::optional<Dialog> insert_link(SheetApp&, const json&) {
    return Dialog::form("insertLink", "Insert Hyperlink", "insert.link",
                        text_fields({{"text", "Display:"},
                                     {"target", "Link to (web address, e-mail or Sheet!A1):"},
                                     {"tooltip", "ScreenTip:"}}),
                        {{"target", "https://"}});
}

// The address appears in a note and not in an editable field, and the same string goes into the
// values. What the user reads is therefore what the form starts with for the command. A missing
// address becomes an empty text.
std::optional<Dialog> open_link(SheetApp&, const json& argument) {
    const std::string url = text_member(argument, "url").value_or("");
    std::vector<Field> fields;
    fields.emplace_back(field::Note{"This workbook asks to open the address below.\nLinks can lead to harmful sites or "
                                    "start other programs: open it only if you trust the workbook.\n\n" +
                                    url});
    return Dialog::form("openLink", "Open Hyperlink", "link.open", std::move(fields), {{"url", url}});
}

// The form has no fields of its own. Its values are completed by browse or take_arrived. Any
// placement other than exactly "cell" gets the over-cells title, though the text itself is passed
// on unchanged.
std::optional<Dialog> insert_picture(SheetApp& app, const json& argument) {
    const std::string placement = text_member(argument, "placement").value_or("overCells");
    Dialog dialog = Dialog::form(
        "insertPicture", placement == "cell" ? "Place Picture in Cell" : "Place Picture over Cells", "insert.picture", {},
        {{"at", defaults::active_cell_text(app.session)}, {"path", ""}, {"placement", placement}});
    // Notes which document and sheet the dialog was opened on, since a picture may arrive after
    // the user has moved elsewhere. Without a document or an active sheet, origin is left as
    // Dialog::form made it.
    if (const auto* doc = app.session.active_doc())
        if (const auto sheet = doc->wb->active_sheet_index())
            dialog.origin = std::pair<std::uint64_t, std::uint32_t>{doc->uid, static_cast<std::uint32_t>(*sheet)};
    return dialog;
}

// The three texts start without values, as the chart's present titles are not read. "chart" has no
// field and identifies the target to the command.
std::optional<Dialog> chart_title(SheetApp&, const json& argument) {
    return Dialog::form("chartTitle", "Chart Title", "chart.set",
                        text_fields({{"title", "Title:"},
                                     {"xTitle", "Horizontal axis title:"},
                                     {"yTitle", "Vertical axis title:"}}),
                        {{"chart", member(argument, "chart")}});
}

// "type" has no field and comes straight from the argument, or is null. The data range starts as
// the selection and the location as the active cell.
std::optional<Dialog> sparkline(SheetApp& app, const json& argument) {
    std::vector<Field> fields = text_fields({{"range", "Data Range:"}, {"location", "Location Range:"}});
    fields.emplace_back(field::Check{"markers", "Markers"});
    return Dialog::form("sparkline", "Create Sparklines", "insert.sparkline", std::move(fields),
                        {{"location", defaults::active_cell_text(app.session)},
                         {"range", defaults::selection_text(app.session)},
                         {"type", member(argument, "type")}});
}

// Gathers the ticked boxes into one array, in a fixed order. The form's starting state, tab and
// comma, gives ["\t", ","]. With nothing ticked the key is still set, to an empty array. The
// boxes' own keys and "other" stay in the parameters untouched.
void text_to_columns_params(json& params) {
    json delimiters = json::array();
    if (ticked(params, "tab")) delimiters.push_back("\t");
    if (ticked(params, "semicolon")) delimiters.push_back(";");
    if (ticked(params, "comma")) delimiters.push_back(",");
    if (ticked(params, "space")) delimiters.push_back(" ");
    params["delimiters"] = std::move(delimiters);
}

// For the command, workbook scope is expressed by leaving the key out. {"scope": "Workbook",
// "oldScope": "Sheet1"} becomes {"oldScope": "Sheet1"}. The comparison is exact, so "workbook" in
// lower case is kept as a sheet name.
void define_name_params(json& params) {
    for (const char* key : {"scope", "oldScope"}) {
        const auto found = params.find(key);
        if (found != params.end() && *found == "Workbook") params.erase(found);
    }
}

// Nests the whole set under one key: {"type": "cellIs"} becomes {"rule": {"type": "cellIs"}}. The
// new object is complete before it is assigned, so moving from params in the same statement works.
// A second run would nest it again.
void cf_quick_params(json& params) { params = json{{"rule", std::move(params)}}; }

// Meant to be called repeatedly while a choice is pending. Without a pending box, or while the box
// has nothing to give, it changes nothing and a later call tries again.
void take_arrived(SheetApp& app, Dialog& dialog) {
    if (!dialog.picked_files) return;
    auto picked = files_reports::take_picked(*dialog.picked_files);
    if (!picked) return;
    // The wait ends before the size is tested, so a file that is too large is refused once and not
    // on every later call. A refusal leaves the earlier values of the dialog alone. A file of
    // exactly MAX_PICTURE_BYTES is accepted.
    dialog.picked_files.reset();
    auto& [name, bytes] = *picked;
    if (bytes.size() > MAX_PICTURE_BYTES) {
        refuse(app, dialog);
        return;
    }
    // "path" and "base64" exclude each other, so the command never sees two sources. browse does
    // the reverse when it receives a path.
    dialog.values.erase("path");
    // A name that is not UTF-8 cannot be a JSON text: the description stays as it was.
    if (auto alt = files_reports::file_name_text(name)) dialog.values["alt"] = std::move(*alt);
    dialog.values["base64"] = orlith_engine::io::base64_encode(bytes);
}

// The chooser that delivers later takes precedence when both are provided. With neither, the call
// does nothing.
void browse(SheetApp& app, Dialog& dialog) {
    if (app.services.pick_picture_later) {
        // The box is shared between the dialog and the chooser, so it lives as long as either
        // holds it. Browsing again puts a new box in place, and whatever reaches the old one is no
        // longer picked up here.
        dialog.picked_files = std::make_shared<IncomingFiles>();
        app.services.pick_picture_later(dialog.picked_files);
        return;
    }
    if (!app.services.pick_picture) return;
    // A chooser that answers at once finds the dialog here, drawn outside the
    // controller; one that answers on a later frame finds it in the controller.
    const auto drawn = std::make_shared<Dialog*>(&dialog);
    // The callback can outlive this call, so it copies the kind and holds a shared pointer to the
    // dialog's address instead of a plain reference. That address is cleared as browse ends,
    // because the reference may no longer be valid afterwards.
    const auto take = [drawn, kind = dialog.kind](SheetApp& taking, const std::string& path) {
        Dialog* target = *drawn;
        // A late answer is accepted only if the open dialog is of the same kind. Otherwise the
        // path is dropped and false is returned.
        if (target == nullptr && taking.dialog && taking.dialog->kind == kind) target = &*taking.dialog;
        if (target == nullptr) return false;
        target->values.erase("base64");
        if (auto alt = files_reports::file_name_text(path)) target->values["alt"] = std::move(*alt);
        target->values["path"] = path;
        return true;
    };
    // The dialog's own path box stands in for a system chooser that fails.
    ask_system_chooser(app, app.services.pick_picture, take, [](SheetApp&) {});
    *drawn = nullptr;
}

}  // namespace orlith_ui::dialogs::forms_data
