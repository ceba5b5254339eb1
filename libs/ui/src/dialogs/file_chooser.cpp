/*
 * Decides where the file chooser starts, what it lists, how typed text becomes a path and what
 * confirming does; it draws nothing. open() fills the dialog's JSON values, take_typed_path()
 * moves a typed path into folder and name, and choose() checks the target and then opens it or
 * runs the command kept under "then". The "mode" value picks the filters and checks: "save" for
 * saving, anything else for opening. Problems come back as text, in a result, a listing or the
 * values.
 */
#include "orlith_ui/dialogs/file_chooser.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "i18n/fill.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/control/params.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::file_chooser {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool is_folder(const fs::path& path) {
    // With an error_code a path that can't be examined counts as no folder instead of throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

// The path without a trailing separator, which names no file.
fs::path tidy(fs::path path) {
    // Works on the text alone, without looking at the disk: "/a/b/../c/" becomes "/a/c/" and then
    // "/a/c". The root has no relative part, so "/" keeps its separator.
    path = path.lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

std::string in_quotes(const fs::path& path) { return "'" + path.string() + "'"; }

bool hidden_name(const std::string& name) { return name.starts_with('.'); }

// Case-blind order, the way people scan a list of names.
void sort_names(std::vector<std::string>& names) {
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        const std::string la = orlith_core::utf8::ascii_lowercase(a), lb = orlith_core::utf8::ascii_lowercase(b);
        // Names that differ only in case are ordered by their exact text, so "Data" comes before
        // "data" on every run.
        return la != lb ? la < lb : a < b;
    });
}

// Tries the active document's folder, the first recent folder that still exists, the home folder
// and the current directory, in that order, and ends at "/" if even that fails.
std::string start_folder(const SheetApp& app) {
    if (const auto* doc = app.session.active_doc(); doc != nullptr && doc->path) {
        std::error_code error;
        // The document's path may be relative; without making it absolute, a bare file name would
        // have an empty parent.
        const fs::path folder = fs::absolute(*doc->path, error).parent_path();
        if (!error && is_folder(folder)) return folder.string();
    }
    if (const auto recent = recent_folders(app.state.recent); !recent.empty()) return recent.front();
    if (const char* home = std::getenv("HOME"); home != nullptr && is_folder(home)) return home;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string("/") : here.string();
}

// A save's name gets the chosen kind's extension when it has none, and the
// caller's own extension in place of any other.
fs::path save_target(fs::path target, const json& values) {
    // With a forced extension of xlsx, "plan.csv" becomes "plan.xlsx". Without one, "plan" takes
    // the filter's first extension, while "plan.v2" keeps its ending because ".v2" counts as an
    // extension.
    const std::string forced = value_text(values, "extension");
    if (!forced.empty()) {
        target.replace_extension(forced);
    } else if (!target.filename().has_extension()) {
        // Appends to the name itself, where the / operator would add a path step. The chosen
        // filter must have at least one extension.
        target += "." + chosen_filter(values).extensions.front();
    }
    return target;
}

// A refusal naming a path, in the language.
std::string about_path(i18n::Language language, std::string_view english, const fs::path& path) {
    return i18n::fill(language.tr(english), "{path}", path.string());
}

orlith_core::Result<fs::path> checked_open_target(const fs::path& target, i18n::Language language) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!fs::exists(status))
        return orlith_core::fail(about_path(language, "'{path}' doesn't exist. Check the name and the folder.", target));
    if (fs::is_directory(status))
        return orlith_core::fail(about_path(language, "'{path}' is a folder. Choose a file in it.", target));
    return target;
}

// The folder must exist, the target must not be a folder, and an existing file passes only when
// "replace" is true. The extension has to be added beforehand, so that the file checked is the one
// that will be written.
orlith_core::Result<fs::path> checked_save_target(const fs::path& target, const json& values,
                                                  i18n::Language language) {
    const fs::path folder = target.parent_path();
    if (!is_folder(folder)) return orlith_core::fail(about_path(language, "The folder '{path}' doesn't exist.", folder));
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return orlith_core::fail(about_path(language, "'{path}' is a folder. Type a file name.", target));
    // The ending stays untranslated on purpose of matching: the dialog body recognises this
    // refusal by ASK_REPLACE at its end and translates it there.
    if (fs::exists(status) && !control::flag_param(values, "replace").value_or(false))
        return orlith_core::fail(in_quotes(target.filename()) + " " + std::string(ASK_REPLACE));
    return target;
}

}  // namespace

// A missing entry and an empty one read the same, so callers need a single test.
std::string value_text(const json& values, std::string_view key) {
    const std::string* text = control::text_param(values, key);
    return text != nullptr ? *text : std::string();
}

// An unknown or missing name falls back to the first filter, so the list must not be empty. The
// reference points into the list from filters_of(), not into `values`.
const FileFilter& chosen_filter(const json& values) {
    const auto& filters = filters_of(values);
    const std::string name = value_text(values, "filter");
    const auto found = std::ranges::find(filters, name, &FileFilter::name);
    return found != filters.end() ? *found : filters.front();
}

Listing list_folder(const std::string& folder, const FileFilter& filter, bool hidden, i18n::Language language) {
    Listing listing;
    std::error_code error;
    // Captures `error` by reference, so each call reports the error as it stands at that moment.
    const auto unread = [&](std::string_view english) {
        return i18n::fill(language.tr(english), {{"{path}", folder}, {"{error}", error.message()}});
    };
    fs::directory_iterator it(folder, error);
    if (error) {
        listing.problem = unread("Can't read '{path}': {error}");
        return listing;
    }
    // increment() reports a failure through `error` and ends the loop, where ++ would throw. Names
    // read up to then are kept and shown beside the problem.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (hidden_name(name) && !hidden) continue;
        // Kept apart from `error`, which is tested after the loop. An entry whose kind can't be
        // read is treated as a file.
        std::error_code kind_error;
        if (it->is_directory(kind_error)) {
            listing.folders.push_back(name);
        } else if (filter_matches(filter, name)) {
            listing.files.push_back(name);
        }
    }
    if (error) listing.problem = unread("Can't read all of '{path}': {error}");
    sort_names(listing.folders);
    sort_names(listing.files);
    return listing;
}

// Keeps the order of the recent files and the first mention of a folder: /a/x, /b/y and /a/z give
// /a and /b. Folders that no longer exist are left out.
std::vector<std::string> recent_folders(const std::vector<std::string>& recent) {
    std::vector<std::string> folders;
    for (const std::string& path : recent) {
        const fs::path folder = fs::path(path).parent_path();
        if (folder.empty() || !is_folder(folder)) continue;
        if (std::ranges::find(folders, folder.string()) == folders.end()) folders.push_back(folder.string());
    }
    return folders;
}

std::string resolve(std::string_view typed, std::string_view folder) {
    fs::path path{std::string(typed)};
    const char* home = std::getenv("HOME");
    // "~/docs" drops two characters and "~" only the one it has, so substr() never starts past the
    // end. A form such as "~name" isn't expanded and is taken as a relative path.
    if (home != nullptr && (typed == "~" || typed.starts_with("~/")))
        path = fs::path(home) / std::string(typed.substr(std::min<std::size_t>(typed.size(), 2)));
    // Empty text joined to the folder gives the folder itself once tidy() has removed the trailing
    // separator.
    if (path.is_relative()) path = fs::path(std::string(folder)) / path;
    return tidy(path).string();
}

const std::vector<FileFilter>& filters_of(const json& values) {
    return value_text(values, "mode") == "save" ? save_filters() : workbook_filters();
}

std::optional<Dialog> open(SheetApp& app, const json& argument) {
    const json given = argument.is_object() ? argument : json::object();
    const bool save = value_text(given, "mode") == "save";
    const std::string folder = start_folder(app);
    std::string then = value_text(given, "then");
    // choose() acts on this value: "open" opens the file directly, and any other text is run as a
    // command with the path added.
    if (then.empty()) then = save ? "file.save" : "open";
    json values = {{"mode", save ? "save" : "open"},
                   {"then", then},
                   {"folder", folder},
                   {"path", folder},
                   {"name", ""},
                   {"hidden", false}};
    // Kept for the command that choose() runs; anything but an object is dropped.
    if (const auto params = given.find("params"); params != given.end() && params->is_object())
        values["params"] = *params;
    if (const std::string extension = value_text(given, "extension"); !extension.empty())
        values["extension"] = extension;
    if (save) {
        const SaveProposal proposal = save_proposal(value_text(given, "suggested"));
        values["name"] = proposal.file_name;
        values["filter"] = proposal.filters.front().name;
    } else {
        values["filter"] = workbook_filters().front().name;
    }
    Dialog dialog = Dialog::custom("fileChooser", save ? "Save As" : "Open", values);
    dialog.command = CHOOSE_COMMAND;
    return dialog;
}

// Returns true only when the path gave a file name that is ready to confirm. A folder is entered
// and returns false; a path that leads nowhere sets "problem", returns false and leaves the folder
// unchanged.
bool take_typed_path(json& values, i18n::Language language) {
    const fs::path typed = resolve(value_text(values, "path"), value_text(values, "folder"));
    // Cleared before the checks, so a message about an earlier path doesn't outlast it.
    values.erase("problem");
    if (is_folder(typed)) {
        values["folder"] = typed.string();
        values["path"] = typed.string();
        return false;
    }
    std::error_code error;
    const bool file = fs::exists(typed, error);
    // A save may name a file that doesn't exist yet, as long as its folder does.
    const bool new_file = value_text(values, "mode") == "save" && is_folder(typed.parent_path());
    if (!file && !new_file) {
        values["problem"] = about_path(language, "There is no folder or file at '{path}'.", typed);
        return false;
    }
    // With /a as the folder, typing "docs/plan.xlsx" leaves folder and path at /a/docs and the
    // name at plan.xlsx.
    values["folder"] = typed.parent_path().string();
    values["path"] = typed.parent_path().string();
    values["name"] = typed.filename().string();
    return true;
}

orlith_core::Result<json> choose(SheetApp& app, const json& values) {
    const std::string name = value_text(values, "name");
    const i18n::Language language = app.state.language;
    // Tested before resolve(), which would turn an empty name into the folder itself.
    if (orlith_core::utf8::trim(name).empty())
        return orlith_core::fail(std::string(language.tr("Type a file name, or choose a file in the list.")));
    // The name may itself be a path: "../b.xlsx" typed in /a/c leads to /a/b.xlsx.
    const fs::path target = resolve(name, value_text(values, "folder"));
    const bool save = value_text(values, "mode") == "save";
    auto checked = save ? checked_save_target(save_target(target, values), values, language)
                        : checked_open_target(target, language);
    if (!checked) return orlith_core::fail(checked.error());
    const std::string path = checked->string();
    const std::string then = value_text(values, "then");
    if (then == "open") {
        app.open_path(path);
        return json{{"path", path}};
    }
    json params = values.contains("params") && values["params"].is_object() ? values["params"] : json::object();
    // Set on a copy of the stored parameters, and replaces a "path" they already hold.
    params["path"] = path;
    return app.run_command(then, std::move(params));
}

}  // namespace orlith_ui::dialogs::file_chooser
