/*
 * Builds the protection, password, page layout and comment forms, and prepares some of their data.
 * A builder pairs a list of fields with a JSON object of starting values under the same keys and
 * names the command that receives the result. Protecting and unprotecting a workbook share one
 * command, told apart by a value that has no field. open_password takes its file name from
 * open_password_name, and edit_range_params tidies what the allow_edit_ranges form collects.
 */
#include "forms_review.h"

#include <cmath>
#include <filesystem>

#include "i18n/fill.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::forms_review {

using nlohmann::json;

namespace {

// What a password prompt calls a file it has no name for.
constexpr std::string_view THIS_WORKBOOK = "This workbook";

// A missing key, a null member and an argument that is no object all give null, so callers need to
// test only the type or value they want.
json member(const json& argument, const char* key) {
    if (!argument.is_object()) return nullptr;
    const auto found = argument.find(key);
    return found != argument.end() ? *found : json(nullptr);
}

// Moves the field in, which a braced list could not do because its elements are const.
std::vector<Field> one(Field field) {
    std::vector<Field> fields;
    fields.push_back(std::move(field));
    return fields;
}

// The note comes last so that it can serve as a heading: protect_sheet appends its check boxes
// right below it.
std::vector<Field> password_then_note(std::string_view label, std::string note) {
    std::vector<Field> fields;
    fields.emplace_back(field::Password{"password", label});
    fields.emplace_back(field::Note{std::move(note)});
    return fields;
}

}  // namespace

// No permission starts with a value. json::object() gives an object without members, whereas a
// default json would be null.
std::optional<Dialog> protect_sheet(SheetApp&, const json&) {
    auto fields = password_then_note("Password (optional):", "Allow all users of this sheet to:");
    fields.emplace_back(field::Check{"formatCells", "Format cells"});
    fields.emplace_back(field::Check{"formatColumns", "Format columns"});
    fields.emplace_back(field::Check{"formatRows", "Format rows"});
    fields.emplace_back(field::Check{"insertRows", "Insert rows"});
    fields.emplace_back(field::Check{"deleteRows", "Delete rows"});
    fields.emplace_back(field::Check{"sort", "Sort"});
    fields.emplace_back(field::Check{"autofilter", "Use AutoFilter"});
    return Dialog::form("protectSheet", "Protect Sheet", "review.protectSheet", std::move(fields), json::object());
}

std::optional<Dialog> unprotect_sheet(SheetApp&, const json&) {
    return Dialog::form("unprotectSheet", "Unprotect Sheet", "review.unprotectSheet",
                        one(field::Password{"password", "Password:"}), json::object());
}

// Uses the same command as unprotect_workbook. "on" has no field, and its value alone tells the
// command which way to go.
std::optional<Dialog> protect_workbook(SheetApp&, const json&) {
    return Dialog::form(
        "protectWorkbook", "Protect Structure and Windows", "review.protectWorkbook",
        password_then_note("Password (optional):",
                           "Protect workbook for: Structure (sheets can't be added, moved, renamed, hidden or deleted)."),
        {{"on", true}});
}

std::optional<Dialog> unprotect_workbook(SheetApp&, const json&) {
    return Dialog::form("unprotectWorkbook", "Unprotect Workbook", "review.protectWorkbook",
                        one(field::Password{"password", "Password:"}), {{"on", false}});
}

// One form covers four actions, so some fields matter only to one of them, as their labels say.
// The user leaves the others blank, and edit_range_params removes those blanks.
std::optional<Dialog> allow_edit_ranges(SheetApp& app, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Note{"Ranges that stay editable when the sheet is protected:\n" +
                                    defaults::edit_range_note(app.session)});
    fields.emplace_back(field::Choice{
        {{"add", "New"}, {"modify", "Modify"}, {"delete", "Delete"}, {"unlock", "Unlock with password"}},
        "action",
        "Action"});
    fields.emplace_back(field::Text{"title", "Title:"});
    fields.emplace_back(field::Text{"range", "Refers to cells:"});
    fields.emplace_back(field::Password{"password", "Range password:"});
    fields.emplace_back(field::Text{"newTitle", "New title (Modify):"});
    fields.emplace_back(field::Check{"removePassword", "Remove the password (Modify)"});
    return Dialog::form("allowEditRanges", "Allow Edit Ranges", "review.allowEditRanges", std::move(fields),
                        {{"action", "add"}, {"range", defaults::selection_text(app.session)}});
}

// The argument becomes the starting values, so members such as "path" return to the open command
// together with the password.
std::optional<Dialog> open_password(SheetApp&, const json& argument) {
    std::vector<Field> fields;
    // A file's own name stays; only the stand-in for a nameless one translates.
    const i18n::Language language = i18n::current();
    const std::string name = open_password_name(argument);
    const std::string_view shown_name = name == THIS_WORKBOOK ? language.tr(THIS_WORKBOOK) : std::string_view(name);
    fields.emplace_back(field::Note{i18n::fill(language.tr("'{name}' is protected."), "{name}", shown_name)});
    fields.emplace_back(field::Password{"password", "Password:"});
    // Anything but an object is replaced by an empty one, since a key cannot be set on a text or a
    // number.
    json values = argument.is_object() ? argument : json::object();
    // Set after the copy, so the box starts empty even if the argument carried a password.
    values["password"] = "";
    return Dialog::form("openPassword", "Password", "file.open", std::move(fields), values);
}

std::optional<Dialog> page_setup(SheetApp& app, const json&) {
    // The order must match that of defaults::margins, because the loop below pairs the two by
    // index. It runs to the size of the margins, so there must be a key for each of them.
    static constexpr std::string_view KEYS[] = {"left", "right", "top", "bottom", "header", "footer"};
    std::vector<Field> fields;
    fields.emplace_back(field::Number{KEYS[0], "Left margin (in):"});
    fields.emplace_back(field::Number{KEYS[1], "Right margin (in):"});
    fields.emplace_back(field::Number{KEYS[2], "Top margin (in):"});
    fields.emplace_back(field::Number{KEYS[3], "Bottom margin (in):"});
    fields.emplace_back(field::Number{KEYS[4], "Header (in):"});
    fields.emplace_back(field::Number{KEYS[5], "Footer (in):"});
    const auto inches = defaults::margins(app.session);
    json values = json::object();
    // A margin that is infinite or NaN starts as null, as JSON text cannot express it.
    for (std::size_t i = 0; i < inches.size(); ++i)
        values[std::string(KEYS[i])] = std::isfinite(inches[i]) ? json(inches[i]) : json(nullptr);
    return Dialog::form("pageSetup", "Page Setup", "pageLayout.margins", std::move(fields), values);
}

// By the codes in the header label, the starting footer is centred and reads "Page 2 of 5" on the
// second of five pages.
std::optional<Dialog> header_footer(SheetApp&, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(
        field::Text{"header", "Header (&L left, &C center, &R right; &P page, &N pages, &D date, &A sheet):"});
    fields.emplace_back(field::Text{"footer", "Footer:"});
    // Fixed starting texts: the sheet's own header and footer are not read.
    return Dialog::form("headerFooter", "Header & Footer", "pageLayout.headerFooter", std::move(fields),
                        {{"footer", "&CPage &P of &N"}, {"header", ""}});
}

std::optional<Dialog> comment(SheetApp& app, const json& argument) {
    // Compares with the JSON boolean, so a missing "threaded" is null, differs from false and
    // leads to a comment.
    const bool note = member(argument, "threaded") == json(false);
    const json values = {{"text", defaults::comment_text(app.session)}};
    if (note) return Dialog::form("note", "New Note", "review.newNote", one(field::Text{"text", "Note:", true}), values);
    return Dialog::form("comment", "New Comment", "review.newComment",
                        one(field::Text{"text", "Start a conversation:", true}), values);
}

std::string open_password_name(const json& argument) {
    json text = member(argument, "name");
    if (!text.is_string()) text = member(argument, "path");
    const std::string whole = text.is_string() ? text.get<std::string>() : std::string();
    const std::string last = std::filesystem::path(whole).filename().string();
    return last.empty() || last == ".." ? std::string(THIS_WORKBOOK) : last;
}

// The order matters: blanks go first, so the empty password written at the end survives. {"title":
// "Prices", "password": " ", "removePassword": true} ends as {"title": "Prices", "password": ""}.
// A missing password thus means it was left blank, and an empty one means it is to be removed. A
// ticked box also overrides a password that was typed.
void edit_range_params(json& params) {
    for (auto it = params.begin(); it != params.end();) {
        const bool blank = it->is_string() && orlith_core::utf8::trim(it->get_ref<const std::string&>()).empty();
        // Erasing invalidates the iterator, so the loop continues from the one erase returns and
        // advances by itself only when the entry stays.
        it = blank ? params.erase(it) : std::next(it);
    }
    const auto remove = params.find("removePassword");
    if (remove == params.end()) return;
    // The value is read before the erase, after which the iterator can no longer be used.
    const bool cleared = *remove == true;
    params.erase(remove);
    if (cleared) params["password"] = "";
}

}  // namespace orlith_ui::dialogs::forms_review
