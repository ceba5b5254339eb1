/*
 * Runs the Save As and Export pages. An export takes one of three routes, depending on the
 * services present: the system's save chooser, a download of the bytes, or the window's own
 * chooser. Saving as xlsx goes through the "saveAs" dialog instead, since it concerns the workbook
 * itself, while the other types write a copy. The functions report whether the File view should
 * close; when a system chooser is still showing, they leave that to its closes_file_view flag.
 */
#include <imgui.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "backstage/pages.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/io/base64.h"
#include "orlith_ui/backstage/export.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::backstage {

namespace {

using nlohmann::json;
using icons::Icon;

constexpr std::string_view APP_TITLE = "Plenara Zarara";
constexpr float TYPE_LIST_WIDTH = 280;

struct SaveType {
    std::string_view key, label;
};

// The keys double as file extensions. The first entry is also the label for an unknown key, so its
// place matters, and each key but xlsx needs a command in command_of.
constexpr std::array<SaveType, 4> SAVE_TYPES = {{
    {"xlsx", "Excel Workbook (*.xlsx)"},
    {"csv", "CSV UTF-8 (Comma delimited) (*.csv)"},
    {"html", "Web Page (*.html)"},
    {"pdf", "PDF (*.pdf)"},
}};

// There is no command for xlsx, so export_as refuses it; save_as sends that type to
// save_workbook_as.
std::optional<std::string_view> command_of(std::string_view kind) {
    if (kind == "pdf") return "file.exportPdf";
    if (kind == "csv") return "file.exportCsv";
    if (kind == "html") return "file.exportHtml";
    return std::nullopt;
}

void show_failure(SheetApp& app, std::string_view error) {
    app.message = Message{std::string(APP_TITLE), clean_error(error)};
}

// The window's own chooser, for a save to `command` of that kind.
void own_save_chooser(SheetApp& app, std::string_view kind, std::string_view command, const std::string& stem) {
    app.open_dialog("fileChooser", {{"mode", "save"},
                                    {"then", command},
                                    {"suggested", fmt::format("{}.{}", stem, kind)},
                                    {"extension", kind}});
}

// The write and fallback callbacks keep their own copies of the strings, because a chooser that is
// still showing calls back after this function has returned and its views may be gone.
bool to_chosen_path(SheetApp& app, std::string_view kind, std::string_view command, const std::string& stem) {
    const auto write = [kind = std::string(kind), command = std::string(command)](SheetApp& writing,
                                                                                    const std::string& chosen) {
        std::filesystem::path path(chosen);
        // The extension always follows the chosen type: "report" becomes "report.pdf", and
        // "q1.old" becomes "q1.pdf". replace_extension adds the dot itself.
        path.replace_extension(kind);
        // The bytes as chosen: a Linux file name need not be UTF-8.
        auto done = writing.run(command, {{"path", path.string()}});
        if (!done) show_failure(writing, done.error());
        // Tells the chooser whether the file was written; a failure has been shown to the user by
        // then.
        return static_cast<bool>(done);
    };
    const auto own = [kind = std::string(kind), command = std::string(command), stem](SheetApp& asking) {
        own_save_chooser(asking, kind, command, stem);
    };
    const Asked asked = ask_system_chooser(
        app, [&] { return app.services.pick_save_path(fmt::format("{}.{}", stem, kind)); }, write, own);
    // The outcome is not known yet, so the chooser is told to close the view later and this call
    // returns false.
    if (asked == Asked::Showing) app.system_chooser->closes_file_view = true;
    return asked == Asked::Done || asked == Asked::OwnOpened;
}

bool to_download(SheetApp& app, std::string_view kind, const std::string& stem) {
    if (kind == "pdf") {
        // Without a path the controller hands the PDF's bytes to the download itself.
        auto done = app.run("file.exportPdf", json::object());
        if (!done) show_failure(app, done.error());
        return static_cast<bool>(done);
    }
    app.store_view_state();  // the copy carries the current scroll positions
    auto saved = app.session.run("file.saveBytes", {{"format", kind}});
    if (!saved) {
        show_failure(app, saved.error());
        return false;
    }
    const json& result = saved.value();
    if (!result.is_object()) return false;
    const auto base64 = result.find("base64");
    if (base64 == result.end() || !base64->is_string()) return false;
    auto bytes = orlith_engine::io::base64_decode(base64->get_ref<const std::string&>());
    if (!bytes) return false;
    const auto name = result.find("name");
    // The name given by the command wins; without one it is built from the stem, as in
    // "Book1.csv".
    std::string file = name != result.end() && name->is_string() ? name->get<std::string>()
                                                                  : fmt::format("{}.{}", stem, kind);
    app.services.save_file(file, std::move(*bytes));
    return true;
}

// Tests the services in the same order as export_as, so the button names the route that will be
// taken. With only save_file present, the csv type reads "Download (.csv)".
std::string caption(const SheetApp& app, const blocks::Canvas& c, std::string_view save_type) {
    if (!app.services.pick_save_path && app.services.save_file)
        return fmt::format("{} (.{})", c.tr("Download"), save_type);
    return "Browse…";
}

// A snapshot of what a save can change, compared before and after the dialog to tell whether
// anything happened.
struct Noted {
    bool active = false;
    std::optional<std::filesystem::path> path;
    bool dirty = false;
    bool operator==(const Noted&) const = default;
};

Noted note_document(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return {};
    // Dirty means that the current workbook is a different object from the saved one; contents are
    // not compared.
    return {true, doc->path, &doc->wb.get() != &doc->saved.get()};
}

// Saves the workbook itself elsewhere; true when the view should close.
bool save_workbook_as(SheetApp& app) {
    // Must be taken before the dialog opens, or there would be nothing to compare with.
    const Noted before = note_document(app);
    const bool was_choosing = app.system_chooser.has_value();
    app.open_dialog("saveAs", json::object());
    // Only a chooser opened by this call is marked; one that was already up belongs to another
    // request.
    if (!was_choosing && app.system_chooser) app.system_chooser->closes_file_view = true;
    // A cancelled dialog changes nothing and leaves the page open.
    return note_document(app) != before || !app.services.pick_save_path ||
           (app.dialog && app.dialog->kind == "fileChooser");
}

void save_type_list(blocks::Canvas& c, Backstage& state) {
    ImGui::SetNextItemWidth(TYPE_LIST_WIDTH);
    const bool open =
        ImGui::BeginCombo("##backstage_save_type", blocks::joined({c.tr(save_type_label(state.save_type))}));
    c.note("list", "Save as type", {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                                    {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
    if (!open) return;
    for (const SaveType& type : SAVE_TYPES) {
        const bool current = type.key == state.save_type;
        const std::string text(c.tr(type.label));
        // The key after "##" is not displayed, but keeps the IDs distinct should two labels
        // translate to the same text.
        if (ImGui::Selectable((text + "##" + std::string(type.key)).c_str(), current)) state.save_type = type.key;
        c.note("option", type.label, {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                                      {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}},
               current);
    }
    ImGui::EndCombo();
}

}  // namespace

// Gives the file name without folder or last extension: "Budget.xlsx" gives "Budget", and
// "q1.2024.xlsx" gives "q1.2024". With no document or no usable name it is "Book1", so callers
// never get an empty stem.
std::string export_stem(const orlith_engine::DocState* doc) {
    const std::string fallback = "Book1";
    if (doc == nullptr) return fallback;
    const std::filesystem::path name = std::filesystem::path(doc->display_title()).filename();
    if (name.empty() || name == "." || name == "..") return fallback;
    // A name whose only dot leads keeps it: ".data" stays whole.
    std::string stem = name.stem().string();
    // The stem can end up in a dialog's JSON parameters, and JSON text is UTF-8, so a name in
    // other bytes is replaced.
    if (stem.empty() || !orlith_core::utf8::valid(stem)) return fallback;
    return stem;
}

std::string_view save_type_label(std::string_view key) noexcept {
    for (const SaveType& type : SAVE_TYPES)
        if (type.key == key) return type.label;
    return SAVE_TYPES[0].label;
}

// Commits the cell edit first so the file includes it. Returns true when the view should close,
// and false when the edit cannot be committed, the type has no command, the export fails, or a
// system chooser is still open.
bool export_as(SheetApp& app, std::string_view kind) {
    if (!app.commit_edit()) return false;
    const auto command = command_of(kind);
    if (!command) return false;
    const std::string stem = export_stem(app.session.active_doc());
    // A path picker is preferred over a download, and the window's own chooser is the last resort.
    if (app.services.pick_save_path) return to_chosen_path(app, kind, *command, stem);
    if (app.services.save_file) return to_download(app, kind, stem);
    own_save_chooser(app, kind, *command, stem);
    return true;
}

namespace pages {

void save_as(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests) {
    blocks::dim(c, c.tr("Save the workbook under another name or in another folder."));
    blocks::space(14);
    ImGui::AlignTextToFramePadding();
    blocks::label(c, c.tr("Save as type"), {"ui", 13}, c.tokens.text);
    ImGui::SameLine(0, 12);
    save_type_list(c, state);
    blocks::space(14);
    // Read after the list is drawn, so a type picked in this frame is already on the button and
    // used by its click.
    const std::string face = caption(app, c, state.save_type);
    const bool clicked = blocks::square_button(c, Icon::Open, face).clicked;
    // The commit is needed here for the xlsx route, which does not pass through export_as.
    if (clicked && app.commit_edit()) {
        const bool close = state.save_type == "xlsx" ? save_workbook_as(app) : export_as(app, state.save_type);
        // Combined with the earlier value, so a close requested elsewhere in the frame is not
        // withdrawn.
        requests.close = requests.close || close;
    }
    blocks::space(18);
    blocks::dim(c, c.tr("A CSV file, web page or PDF is a copy: the workbook keeps its own file."));
}

// All three rows go through export_as, so an export that fails, or whose system chooser is still
// open, leaves this page standing.
void export_page(SheetApp& app, blocks::Canvas& c, Requests& requests) {
    bool close = false;
    if (blocks::action_row(c, Icon::PaperSize, "Create PDF", "Save the sheet as a PDF document that keeps its page layout.")
            .clicked)
        close = export_as(app, "pdf");
    blocks::space(14);
    blocks::section(c, "Change File Type");
    if (blocks::action_row(c, Icon::TextToColumns, "CSV (Comma delimited)",
                           "Save the active sheet as comma-separated text.")
            .clicked)
        close = export_as(app, "csv");
    if (blocks::action_row(c, Icon::Link, "Web Page (.html)", "Save the workbook as a web page.").clicked)
        close = export_as(app, "html");
    requests.close = requests.close || close;
}

}  // namespace pages

}  // namespace orlith_ui::backstage
