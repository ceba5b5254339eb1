#include <string>
#include <variant>

#include "orlith_ui/clean_error.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/dialogs/file_chooser.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

// A picture goes where the dialog was opened: the same document and sheet.
bool origin_holds(const SheetApp& app, const Dialog& dialog) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return !dialog.origin;
    const auto sheet = doc->wb->active_sheet_index();
    return dialog.origin && sheet && dialog.origin->first == doc->uid && dialog.origin->second == *sheet;
}

void succeeded(SheetApp& app, const Dialog& dialog, const json& result) {
    if (dialog.kind == "openPassword") {
        const auto path = dialog.values.find("path");
        std::optional<std::string_view> text;
        if (path != dialog.values.end() && path->is_string()) text = path->get_ref<const std::string&>();
        app.after_open(text, result);
    } else if (dialog.kind == "solver") {
        app.open_dialog("solverResults", result);
    }
}

void failed(SheetApp& app, Dialog& dialog, const std::string& error) {
    // The tool asks before overwriting instead of reporting the clash.
    if (dialog.kind == "analysisToolPak" && error.find("already holds data") != std::string::npos) {
        dialog.set_value("askOverwrite", true);
        return;
    }
    // The chooser asks in its own window before replacing a file.
    if (dialog.kind == "fileChooser" && error.ends_with(file_chooser::ASK_REPLACE)) {
        dialog.set_value("askReplace", error);
        return;
    }
    if (dialog.kind == "openPassword") dialog.set_value("password", "");
    app.message = Message{dialog.title, clean_error(error)};
}

// The label of the first number box whose typing reads as no number.
std::optional<std::string_view> unreadable_number(const Dialog& dialog) {
    for (const Field& f : dialog.fields) {
        const auto* number = std::get_if<field::Number>(&f);
        if (number == nullptr) continue;
        const auto value = dialog.values.find(number->key);
        if (value != dialog.values.end() && value->is_string()) return number->label;
    }
    return std::nullopt;
}

std::string_view without_colon(std::string_view label) {
    if (label.ends_with(':')) label.remove_suffix(1);
    return label;
}

}  // namespace

std::optional<std::pair<std::string_view, json>> to_run(SheetApp& app, const Dialog& dialog, Flags& flags) {
    if (!flags.close) return std::nullopt;
    if (dialog.kind == "insertPicture" && !origin_holds(app, dialog)) {
        app.message = Message{dialog.title,
                              "Return to the original worksheet to insert this picture, or cancel and choose "
                              "another cell."};
        flags.close = false;
        return std::nullopt;
    }
    if (const auto label = unreadable_number(dialog)) {
        app.message = Message{dialog.title, "Type a number for \"" + std::string(without_colon(*label)) + "\"."};
        flags.close = false;
        return std::nullopt;
    }
    if (!dialog.command) {
        flags.open = false;
        return std::nullopt;
    }
    return std::pair{*dialog.command, build_params(dialog)};
}

void finish(SheetApp& app, Dialog dialog, Flags flags, const orlith_core::Result<json>* outcome) {
    if (outcome != nullptr && *outcome) {
        flags.open = false;
        succeeded(app, dialog, outcome->value());
    } else if (outcome != nullptr) {
        failed(app, dialog, outcome->error());
    }
    if (!app.dialog) {
        if (flags.open) {
            app.dialog = std::move(dialog);
        } else if (dialog.parent) {
            app.dialog = std::move(*dialog.parent);
            // Back on top: its first field takes the keyboard again.
            app.dialog->keyboard_given = false;
        }
        return;
    }
    // Opened during this frame: the dialog that opened it comes back after it, but Go To never does.
    if (flags.open && dialog.kind != "goTo") {
        app.dialog->parent = std::make_unique<Dialog>(std::move(dialog));
    } else if (!app.dialog->parent) {
        app.dialog->parent = std::move(dialog.parent);
    }
}

}  // namespace orlith_ui::dialogs
