/*
 * Builds the file prompts and report dialogs, and carries out the answers to the save prompts. The
 * open functions return a Dialog holding its starting values; the report ones first run a command
 * and keep its result as the dialog's data. The prompts for unsaved changes and scripts also
 * record the document and sheet they were opened on. The close actions check that origin against
 * the active document before they act, because another workbook may have come forward in the
 * meantime.
 */
#include "i18n/fill.h"
#include "orlith_ui/controller/acting_on.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::files_reports {

using nlohmann::json;

namespace {

// Returns a copy of the member, or null when the argument is no object or lacks the key, so
// callers need no check of their own.
json member(const json& argument, const char* key) {
    if (!argument.is_object()) return nullptr;
    const auto found = argument.find(key);
    return found != argument.end() ? *found : json(nullptr);
}

std::string text_or(const json& values, const char* key, std::string_view otherwise) {
    const json value = member(values, key);
    return value.is_string() ? value.get<std::string>() : std::string(otherwise);
}

// Compares which workbook the two handles point to, not the cells. A document counts as saved only
// while wb and saved share one workbook.
bool unsaved(const orlith_engine::DocState& doc) { return !doc.wb.ptr_eq(doc.saved); }

// The prompt is not modal, but it acts on its own document, which its frame makes
// active; false when that one was closed meanwhile.
bool own_document_active(SheetApp& app, const Dialog& prompt) {
    // The first test keeps a prompt that has no workbook from matching when no document is active.
    return prompt.workbook() && controller::active_uid(app) == prompt.workbook();
}

// When the command fails the dialog still opens, but without data.
Dialog information(SheetApp& app, std::string_view kind, std::string_view title, std::string_view command) {
    Dialog dialog = Dialog::custom(kind, title, json::object());
    if (auto result = app.session.run(command, json::object())) dialog.data = std::move(result).value();
    return dialog;
}

}  // namespace

std::string copy_format(const json& values) { return text_or(values, "format", "xlsx"); }

// Takes one of three routes: a typed path is saved at once, otherwise the system's save dialog
// asks for one, and the app's own chooser steps in where no system dialog is available.
void save_copy(SheetApp& app, const json& values) {
    const std::string format = copy_format(values);
    const std::string path = text_or(values, "path", "");
    // Holds its own copy of the format and is handed the app, so it does not depend on this call's
    // local variables.
    const auto save_to = [format](SheetApp& saving, const std::string& chosen) {
        auto saved = saving.run(save_copy_command(format), {{"path", chosen}});
        if (!saved) saving.alert(saved.error());
        return static_cast<bool>(saved);
    };
    if (!path.empty()) {
        save_to(app, path);
        return;
    }
    // The chooser is given the command to run afterwards: for "csv" that is file.exportCsv with
    // "Copy.csv" suggested.
    const auto own = [format](SheetApp& asking) {
        asking.open_dialog("fileChooser",
                           {{"mode", "save"}, {"then", save_copy_command(format)}, {"suggested", copy_name(format)}});
    };
    if (!app.services.pick_save_path) {
        own(app);
        return;
    }
    ask_system_chooser(app, [&] { return app.services.pick_save_path(copy_name(format)); }, save_to, own);
}

// The sentence is translated with {title} still in it and filled afterwards, so a translation can
// put the title where it needs to.
std::string save_question(const json& values, i18n::Language language) {
    return i18n::fill(language.tr("Do you want to save the changes you made to {title}?"), "{title}",
                      text_or(values, "title", language.tr("this workbook")));
}

void dont_save(SheetApp& app, const Dialog& prompt) {
    if (own_document_active(app, prompt)) app.run_or_alert("file.close", {{"force", true}});
}

// Returns false only when the cell being edited cannot be committed. True does not mean the
// document was closed: it also covers another document being active and a save that did not go
// through.
bool save_and_close(SheetApp& app, const Dialog& prompt) {
    // The entry goes into the document it was typed in, before another comes forward.
    if (!app.commit_edit()) return false;
    if (!own_document_active(app, prompt)) return true;
    app.run_or_alert("file.save", json::object());
    // A save refused, failed or cancelled in the save dialog leaves the document open.
    const auto* doc = app.session.active_doc();
    // The forced close would discard changes, so it runs only if the same document is still active
    // and now matches its saved state.
    if (doc != nullptr && doc->uid == prompt.origin->first && !unsaved(*doc))
        app.run_or_alert("file.close", {{"force", true}});
    return true;
}

void new_workbook(SheetApp& app, const Sample& sample) {
    app.run_or_alert("file.new", sample.name.empty() ? json::object() : json{{"sample", sample.name}});
}

std::optional<Dialog> open_start(SheetApp&, const json&) {
    return Dialog::custom("start", "Plenara Zarara", json::object());
}

// Without a format in the argument the value is null, which copy_format reads as "xlsx".
std::optional<Dialog> open_save_copy(SheetApp&, const json& argument) {
    return Dialog::custom("saveCopy", "Save a Copy", {{"format", member(argument, "format")}});
}

// A missing title is stored as null, for which save_question puts "this workbook".
std::optional<Dialog> open_save_changes(SheetApp& app, const json& argument) {
    Dialog dialog = Dialog::custom("saveChanges", "Save Changes?", {{"title", member(argument, "title")}});
    // The prompt acts on the document it asks about, whichever is active when a button is pressed.
    if (const auto* doc = app.session.active_doc())
        dialog.origin = {doc->uid, static_cast<std::uint32_t>(doc->wb->active_sheet_index().value_or(0))};
    return dialog;
}

std::optional<Dialog> open_run_scripts(SheetApp& app, const json& argument) {
    Dialog dialog = Dialog::custom("runScripts", "Run Scripts", {{"name", member(argument, "name")}});
    // The answer is for the workbook asked about, whichever is active when it comes.
    if (const auto* doc = app.session.active_doc())
        dialog.origin = {doc->uid, static_cast<std::uint32_t>(doc->wb->active_sheet_index().value_or(0))};
    return dialog;
}

std::optional<Dialog> open_journal(SheetApp&, const json&) {
    return Dialog::custom("journal", "Action Journal", json::object());
}

std::optional<Dialog> open_statistics(SheetApp& app, const json&) {
    return information(app, "statistics", "Workbook Statistics", "review.workbookStatistics");
}

std::optional<Dialog> open_evaluate_formula(SheetApp& app, const json&) {
    return information(app, "evaluateFormula", "Evaluate Formula", "formulas.evaluateFormula");
}

std::optional<Dialog> open_error_checking(SheetApp& app, const json&) {
    return information(app, "errorChecking", "Error Checking", "formulas.errorChecking");
}

std::optional<Dialog> open_accessibility(SheetApp& app, const json&) {
    return information(app, "accessibility", "Accessibility", "review.checkAccessibility");
}

std::optional<Dialog> open_pick_list(SheetApp&, const json&) {
    return Dialog::custom("pickList", "Pick From List", json::object());
}

}  // namespace orlith_ui::dialogs::files_reports
