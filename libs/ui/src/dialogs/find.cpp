/*
 * Runs searches and replacements for the find dialog and keeps their outcome where the dialog can
 * draw it. The dialog's values are first turned into a well-typed request, which is then passed to
 * the edit commands. Matches go into the dialog's data and hints into its memo under "status",
 * while other failures become an app message. The functions that start a search set the status
 * line first, so an old hint does not outlive a new search.
 */
#include "orlith_ui/dialogs/find.h"

#include "orlith_engine/cmd/edit/find.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"
#include "i18n/fill.h"
#include "i18n/widget_text.h"

namespace orlith_ui::dialogs::find {

using nlohmann::json;

namespace {

constexpr std::string_view TITLE = "Find and Replace";
constexpr std::string_view NO_WHAT = "Type what to find.";
constexpr std::string_view NO_MATCH = "No cells match.";

void set_status(Dialog& dialog, std::string_view text) { dialog.memo["status"] = text; }

// Clears the status line for a new search; false, with the dialog asking for
// the text, when there is nothing to search for.
bool ready_to_search(Dialog& dialog, const json& request) {
    // Expects an object made by request(): value() throws if "what" is present but is not a
    // string.
    const bool has_what = !request.value("what", std::string()).empty();
    set_status(dialog, has_what ? std::string_view() : NO_WHAT);
    return has_what;
}

// Tests only the start of the error, so further detail may follow the engine's fixed text.
bool no_match(const std::string& error) { return error.starts_with(orlith_engine::cmd::edit::NO_MATCH); }

std::string text_of(const json& values, std::string_view key) {
    const auto found = values.find(key);
    return found != values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool flag_of(const json& values, std::string_view key) {
    const auto found = values.find(key);
    return found != values.end() && found->is_boolean() && found->get<bool>();
}

// Works on its own copy, so the caller's request can still be used for a plain search.
json with_members(json request, std::string_view with, bool all) {
    request["with"] = with;
    request["all"] = all;
    return request;
}

}  // namespace

// Leaves out the two check box values; request() adds them as false before the controls read them.
std::optional<Dialog> open(SheetApp&, const json& argument) {
    const json values = {{"what", ""}, {"with", ""}, {"within", "sheet"}, {"lookIn", "formulas"}};
    Dialog dialog = Dialog::custom("find", TITLE, values);
    const auto replace = argument.find("replace");
    // Only a boolean true selects the Replace tab. A null argument is fine, since find() on it
    // returns end().
    dialog.tab = replace != argument.end() && *replace == true ? "Replace" : "Find";
    return dialog;
}

// Repairs the values in place and returns the search part of them. A "what" of 5 becomes "", a
// missing "matchCase" becomes false, and a "within" other than "workbook" becomes "sheet". The
// replacement text stays in the values and is added by with_members only when replacing.
json request(json& values) {
    if (!values.is_object()) values = json::object();
    const std::string what = text_of(values, "what");
    const bool match_case = flag_of(values, "matchCase"), whole_cell = flag_of(values, "wholeCell");
    const std::string_view within = text_of(values, "within") == "workbook" ? "workbook" : "sheet";
    values["what"] = what;
    values["with"] = text_of(values, "with");
    values["matchCase"] = match_case;
    values["wholeCell"] = whole_cell;
    values["within"] = within;
    return {{"matchCase", match_case}, {"what", what}, {"wholeCell", whole_cell}, {"within", within}};
}

void replace_all(SheetApp& app, Dialog& dialog, json request, const std::string& with) {
    if (!ready_to_search(dialog, request)) return;
    replaced_all(app, app.run_command("edit.replace", with_members(std::move(request), with, true)));
}

// Replaces first and then searches with the same request to move on to the next match. The search
// runs whatever the replacement returned.
void replace_one(SheetApp& app, Dialog& dialog, const json& request, const std::string& with) {
    if (!ready_to_search(dialog, request)) return;
    (void)app.run_command("edit.replace", with_members(request, with, false));
    (void)app.run("edit.find", request);
}

// Takes the request by value because it adds "all", which asks for the whole list of matches.
void find_all(SheetApp& app, Dialog& dialog, json request) {
    if (!ready_to_search(dialog, request)) return;
    request["all"] = true;
    found_all(dialog, app.run("edit.find", std::move(request)));
}

void find_next(SheetApp& app, Dialog& dialog, const json& request) {
    if (!ready_to_search(dialog, request)) return;
    found_next(app, dialog, app.run("edit.find", request));
}

void replaced_all(SheetApp& app, const orlith_core::Result<json>& outcome) {
    if (!outcome) {
        app.message = Message{std::string(TITLE), clean_error(outcome.error())};
        return;
    }
    const json& result = outcome.value();
    const auto replaced = result.find("replaced");
    // The count is inserted as JSON text, so 3 reads "We made 3 replacements." and a result
    // without a count reads "null".
    const std::string count = replaced != result.end() ? replaced->dump() : "null";
    app.toast = Toast{i18n::fill(i18n::shown("All done. We made {n} replacements."), "{n}", count), now_ms()};
}

// A failed search drops the earlier list, so matches() returns null and old results are not shown
// under the new text.
void found_all(Dialog& dialog, orlith_core::Result<json> outcome) {
    if (outcome) {
        dialog.data = std::move(outcome.value());
    } else {
        dialog.data.reset();
        if (no_match(outcome.error())) set_status(dialog, NO_MATCH);
    }
}

// Finding nothing is an ordinary outcome and stays in the dialog; other errors go to a message.
// The grid is asked to show the active cell in either case.
void found_next(SheetApp& app, Dialog& dialog, const orlith_core::Result<json>& outcome) {
    if (!outcome && no_match(outcome.error())) {
        set_status(dialog, NO_MATCH);
    } else if (!outcome) {
        app.message = Message{std::string(TITLE), clean_error(outcome.error())};
    }
    app.grid.reveal_active = true;
}

std::string status(const Dialog& dialog) {
    const auto found = dialog.memo.find("status");
    return found != dialog.memo.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The pointer leads into dialog.data, so it must not be used after the data is replaced or reset.
const json* matches(const Dialog& dialog) {
    if (!dialog.data || !dialog.data->is_object()) return nullptr;
    const auto results = dialog.data->find("results");
    return results != dialog.data->end() && results->is_array() ? &*results : nullptr;
}

// Joins the parts with two spaces, as in "Sheet1  B2  total". A part that is missing or not a
// string is left empty.
std::string match_caption(const json& match) {
    return text_of(match, "sheet") + "  " + text_of(match, "cell") + "  " + text_of(match, "value");
}

// The sheet is activated before the cell is selected, because the selection command is given only
// a cell address.
void go_to_match(SheetApp& app, const json& match) {
    const auto sheet = match.find("sheet");
    if (sheet != match.end() && sheet->is_string()) (void)app.run_command("sheet.activate", {{"sheet", *sheet}});
    const auto cell = match.find("cell");
    (void)app.run_command("selection.set", {{"cell", cell != match.end() ? *cell : json()}});
    app.grid.reveal_active = true;
}

}  // namespace orlith_ui::dialogs::find
