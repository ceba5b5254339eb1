/*
 * Draws the file chooser and turns clicks and typing into changes of the dialog's JSON values,
 * which carry its state from frame to frame. body() lays out the path box, the recent, folder and
 * file lists, the name box, the type and hidden-file choices and the question about replacing.
 * Listings come from a cache kept with the dialog, so the disk isn't read for them each frame. The
 * outcome is left in the flags: `close` confirms the choice, and `open` is cleared when the
 * buttons dismiss the dialog.
 */
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bodies.h"
#include "body_cache.h"
#include "dialogs/text_box.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/control/params.h"
#include "orlith_ui/dialogs/file_chooser.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs::file_chooser {

namespace {

using nlohmann::json;

// An agent may set any value: only `true` is on.
bool flag_value(const json& values, std::string_view key) { return control::flag_param(values, key).value_or(false); }

constexpr std::string_view PATH_BOX = "dialog/fileChooser/path";
// The focus requests in body() use the same id as the drawn box, so the two must agree.
constexpr std::string_view NAME_BOX = "dialog/fileChooser/name";
constexpr float PATH_WIDTH = 500;
constexpr float LIST_HEIGHT = 220;
constexpr float RECENT_WIDTH = 170;
constexpr float FOLDER_WIDTH = 190;

// The listing read once per folder, filter and hidden choice, not every frame.
struct ListingCache {
    // These and `hidden` form the key of the cached listing. The language belongs to it because a
    // listing's problem text is already translated.
    std::string folder, filter, language;
    bool hidden = false;
    // Tells a cache that was never filled from one whose key happens to match.
    bool read = false;
    Listing listing;
};

// The reference points into the cache, which is refilled only on the next call. A folder clicked
// in this frame is therefore listed from the next one, and a file added on disk appears only after
// a part of the key changes.
const Listing& listing_of(Dialog& dialog, const FileFilter& filter) {
    ListingCache& cache = body_cache<ListingCache>(dialog);
    const std::string folder = value_text(dialog.values, "folder");
    const bool hidden = flag_value(dialog.values, "hidden");
    const i18n::Language language = i18n::current();
    const std::string code(language.code());
    if (!cache.read || cache.folder != folder || cache.filter != filter.name || cache.hidden != hidden ||
        cache.language != code) {
        cache = ListingCache{folder, filter.name, code, hidden, true, list_folder(folder, filter, hidden, language)};
    }
    return cache.listing;
}

// Folder and path are set together, because confirm_choice() takes a path that differs from the
// folder as typed but not yet taken.
void look_in_folder(Dialog& dialog, const std::string& folder) {
    dialog.values["folder"] = folder;
    dialog.values["path"] = folder;
    dialog.values.erase("problem");
}

void chooser_label(Dialog& dialog, std::string_view english) {
    const std::string_view shown = i18n::current().tr(english);
    // Passing the end pointer matters, as a string_view need not end in a null character.
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    note_item(dialog.items, "label", english);
}

void problem_line(gui::Surface ui, Dialog& dialog, const std::string& problem) {
    if (problem.empty()) return;
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(theme::Tokens::get(ui.ctx).red));
    // The text goes through "%s" because a path in it may contain a percent sign.
    ImGui::TextWrapped("%s", problem.c_str());
    ImGui::PopStyleColor();
    note_item(dialog.items, "note", problem);
}

bool chooser_entry(Dialog& dialog, std::string_view role, const std::string& shown, std::string_view name, bool on) {
    // The flag makes a double click count as a press too, which file_list() needs to confirm a
    // file.
    const bool clicked = ImGui::Selectable(shown.c_str(), on, ImGuiSelectableFlags_AllowDoubleClick);
    note_item(dialog.items, role, name, on);
    return clicked;
}

struct Place {
    std::string folder;
    std::string_view name;  // empty: the folder's own name is shown
};

// The recent folders, then the home folder and its desktop under their own names.
std::vector<Place> places(const std::vector<std::string>& recent) {
    std::vector<Place> found;
    for (const std::string& folder : recent_folders(recent)) found.push_back({folder, {}});
    const char* home = std::getenv("HOME");
    if (home == nullptr) return found;
    // The home folder is added without a check on disk, while the desktop is added only if it
    // exists.
    found.push_back({home, "Home folder"});
    std::error_code error;
    if (const auto desktop = std::filesystem::path(home) / "Desktop"; std::filesystem::is_directory(desktop, error))
        found.push_back({desktop.string(), "Desktop"});
    return found;
}

void recent_folder_list(SheetApp& app, Dialog& dialog) {
    ImGui::BeginChild("recent", ImVec2(RECENT_WIDTH, LIST_HEIGHT), true);
    chooser_label(dialog, "Recent folders");
    ImGui::Separator();
    const std::vector<Place> shown_places = places(app.state.recent);
    for (std::size_t i = 0; i < shown_places.size(); ++i) {
        const std::string& folder = shown_places[i].folder;
        // A folder can appear both as a recent one and as home, and the index keeps their ImGui
        // ids apart.
        ImGui::PushID(static_cast<int>(i));
        const std::string last = std::filesystem::path(folder).filename().string();
        // A named place uses its translated name and others their last path step. The root has no
        // last step, so its full path is shown.
        const std::string name = !shown_places[i].name.empty() ? std::string(i18n::current().tr(shown_places[i].name))
                                 : last.empty()                ? folder
                                                               : last;
        if (chooser_entry(dialog, "recent", name + "##recent", folder, false)) look_in_folder(dialog, folder);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", folder.c_str());
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void folder_list(Dialog& dialog, const Listing& listing) {
    ImGui::BeginChild("folders", ImVec2(FOLDER_WIDTH, LIST_HEIGHT), true);
    chooser_label(dialog, "Folders");
    ImGui::Separator();
    // A local copy, so a click that changes the dialog's folder doesn't alter how the remaining
    // entries of this frame are joined.
    const std::filesystem::path folder(value_text(dialog.values, "folder"));
    // The root has no relative part, so it offers no "..".
    if (folder.has_relative_path() && chooser_entry(dialog, "folder", "..", "..", false))
        look_in_folder(dialog, folder.parent_path().string());
    for (std::size_t i = 0; i < listing.folders.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string& name = listing.folders[i];
        if (chooser_entry(dialog, "folder", name + "/", name, false)) look_in_folder(dialog, (folder / name).string());
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void file_list(Dialog& dialog, Flags& flags, const Listing& listing) {
    ImGui::BeginChild("files", ImVec2(0, LIST_HEIGHT), true);
    chooser_label(dialog, "Files");
    ImGui::Separator();
    const std::string chosen = value_text(dialog.values, "name");
    for (std::size_t i = 0; i < listing.files.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string& name = listing.files[i];
        if (chooser_entry(dialog, "file", name, name, name == chosen)) {
            dialog.set_value("name", name);
            // An answer about replacing belongs to one file, so picking a file drops both the
            // question and any consent.
            dialog.values.erase("askReplace");
            dialog.values.erase("replace");
            // A double click confirms at once, without going through confirm_choice().
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) flags.close = true;
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
}

// Choosing another kind in a save gives the name that kind's extension.
void filter_combo(Dialog& dialog, const FileFilter& current) {
    const i18n::Language language = i18n::current();
    const std::string face(language.tr(current.name));
    ImGui::SetNextItemWidth(PATH_WIDTH - 120);
    // EndCombo() may be called only when BeginCombo() returned true, so it sits inside this
    // branch.
    if (ImGui::BeginCombo("##filter", face.c_str())) {
        for (const FileFilter& filter : filters_of(dialog.values)) {
            const std::string shown(language.tr(filter.name));
            if (!ImGui::Selectable(shown.c_str(), filter.name == current.name)) continue;
            dialog.set_value("filter", filter.name);
            // When opening, the kind only changes which files are listed, so the name is left
            // alone.
            if (value_text(dialog.values, "mode") != "save") continue;
            std::filesystem::path name(value_text(dialog.values, "name"));
            // With xlsx as the new kind's first extension, "plan.csv" becomes "plan.xlsx". An
            // empty name stays empty rather than turning into a bare extension.
            if (!name.empty()) dialog.set_value("name", name.replace_extension(filter.extensions.front()).string());
        }
        ImGui::EndCombo();
    }
    note_item(dialog.items, "combo", "File type");
}

void replace_question(Dialog& dialog, Flags& flags) {
    const std::string asked = value_text(dialog.values, "askReplace");
    // An empty value or a refusal of another kind doesn't end this way, so no question is drawn
    // for it.
    if (!asked.ends_with(ASK_REPLACE)) return;
    const i18n::Language language = i18n::current();
    // Only the fixed ending is translated; the quoted file name before it is kept as it is.
    const std::string question =
        asked.substr(0, asked.size() - ASK_REPLACE.size()) + std::string(language.tr(ASK_REPLACE));
    ImGui::TextWrapped("%s", question.c_str());
    note_item(dialog.items, "note", question);
    if (ImGui::Button(std::string(language.tr("Replace")).c_str())) {
        dialog.values.erase("askReplace");
        // The consent must be stored before closing, because the check on the save target lets an
        // existing file pass only with it.
        dialog.set_value("replace", true);
        flags.close = true;
    }
    note_item(dialog.items, "button", "Replace");
    ImGui::SameLine();
    // Takes back the question alone; the dialog stays open with the name unchanged.
    if (ImGui::Button(std::string(language.tr("No")).c_str())) dialog.values.erase("askReplace");
    note_item(dialog.items, "button", "No");
}

// OK with a name that is a folder opens that folder; a path typed but not yet taken is taken first.
void confirm_choice(Dialog& dialog, Flags& flags) {
    const std::string folder = value_text(dialog.values, "folder");
    // An untouched path resolves to the folder itself and falls through to the name.
    if (resolve(value_text(dialog.values, "path"), folder) != folder) {
        flags.close = take_typed_path(dialog.values, i18n::current());
        return;
    }
    const std::string named = resolve(value_text(dialog.values, "name"), folder);
    std::error_code error;
    // An empty name resolves to the current folder, so without the first test it would be entered
    // again and the request for a file name would never be reached.
    if (!value_text(dialog.values, "name").empty() && std::filesystem::is_directory(named, error)) {
        look_in_folder(dialog, named);
        dialog.set_value("name", "");
        return;
    }
    flags.close = true;
}

}  // namespace

void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    const FileFilter& filter = chosen_filter(dialog.values);
    const Listing& listing = listing_of(dialog, filter);

    // Saving starts at the name, as save dialogs do; opening at where to look.
    if (value_text(dialog.values, "mode") == "save" && takes_first_focus(ui.ctx)) ui.ctx.request_focus(NAME_BOX);
    chooser_label(dialog, "Look in");
    // The box edits a copy, which is written back only when it changed.
    std::string path = value_text(dialog.values, "path");
    const BoxLook wide{.width = PATH_WIDTH, .masked = false, .rows = 0, .hint = {}};
    const auto typed = framed_box(ui, PATH_BOX, path, wide, dialog.items, "text", "path");
    if (typed.changed) dialog.set_value("path", path);
    const bool path_entered = typed.ended == gui::Key::Enter;
    // Closes only if the path led to a file; a folder or a mistake keeps the dialog open.
    if (path_entered) flags.close = take_typed_path(dialog.values, i18n::current());
    // A folder taken from the path sends the typing on to the name, where Enter confirms.
    if (path_entered && !flags.close) ui.ctx.request_focus(NAME_BOX);

    recent_folder_list(app, dialog);
    ImGui::SameLine();
    folder_list(dialog, listing);
    ImGui::SameLine();
    file_list(dialog, flags, listing);
    // The first problem is about reading the listed folder, the second about a path that was
    // typed.
    problem_line(ui, dialog, listing.problem);
    problem_line(ui, dialog, value_text(dialog.values, "problem"));

    chooser_label(dialog, "File name");
    std::string name = value_text(dialog.values, "name");
    if (framed_box(ui, NAME_BOX, name, wide, dialog.items, "text", "name").changed) {
        dialog.set_value("name", name);
        // Consent given for the earlier name must not carry over to the one being typed.
        dialog.values.erase("askReplace");
        dialog.values.erase("replace");
    }
    chooser_label(dialog, "File type");
    filter_combo(dialog, filter);
    bool hidden = flag_value(dialog.values, "hidden");
    if (ImGui::Checkbox(std::string(i18n::current().tr("Show hidden files")).c_str(), &hidden))
        dialog.set_value("hidden", hidden);
    note_item(dialog.items, "check", "Show hidden files", hidden);

    replace_question(dialog, flags);
    // The buttons get flags of their own, so that OK is only a request which confirm_choice() may
    // turn into opening a folder.
    Flags pressed;
    // An Enter already used by the path box, or a choice already confirmed above, isn't passed on,
    // so one key press can't act twice.
    ok_cancel(ui, pressed, enter && !path_entered && !flags.close, dialog.items);
    if (!pressed.open) flags.open = false;
    if (pressed.close && !flags.close) confirm_choice(dialog, flags);
    fit_height();
}

}  // namespace orlith_ui::dialogs::file_chooser
