#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/services.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::dialogs {

namespace field {
struct Text {
    std::string_view key, label;
    bool lines = false;  // several lines: Enter breaks the line, Ctrl+Enter presses OK
};
struct Password {
    std::string_view key, label;
};
struct Number {
    std::string_view key, label;
};
struct Option {
    std::string_view value, label;
};
struct Choice {
    std::vector<Option> options;
    std::string_view key, label;
};
struct Check {
    std::string_view key, label;
};
struct Note {
    std::string text;
};
}  // namespace field

// One row of a form; keys and labels are static texts.
using Field = std::variant<field::Text, field::Password, field::Number, field::Choice, field::Check, field::Note>;

// A widget the dialog drew last frame, for agents and assistive tools.
struct Item {
    std::string role;   // "button", "text", "number", "radio", "check", "note"
    std::string label;  // English
    gui::Rect rect;
    bool on = false;
    bool enabled = true;
};

// The frame's two flags: OK asks for the command (or closing), and whether the dialog stays open.
struct Flags {
    bool close = false;
    bool open = true;
};

// The open dialog. Its values are the agents' handle and the command's parameters.
struct Dialog {
    std::string kind;
    std::string title;  // English; translated when drawn
    std::optional<std::string_view> command;
    std::vector<Field> fields;
    nlohmann::json values = nlohmann::json::object();  // keys in byte order
    std::string tab;
    std::string search;
    std::uint32_t selected = 0;
    bool show_password = false;
    std::optional<nlohmann::json> data;
    std::optional<std::pair<std::uint64_t, std::uint32_t>> origin;  // (document uid, sheet index)
    std::shared_ptr<IncomingFiles> picked_files;
    std::unique_ptr<Dialog> parent;
    nlohmann::json memo = nlohmann::json::object();  // a body's own state, never sent
    std::shared_ptr<void> cache;                     // a body's derived data that JSON cannot hold
    std::optional<gui::Rect> window;                 // last frame's
    bool keyboard_given = false;                     // its first field took the keyboard when it first drew
    std::vector<Item> items;                         // last frame's

    static Dialog form(std::string_view kind, std::string_view title, std::string_view command,
                       std::vector<Field> fields, const nlohmann::json& values);
    static Dialog custom(std::string_view kind, std::string_view title, const nlohmann::json& values);
    // The dialog of `kind` with its defaults, or none: unknown kinds and the
    // pane kinds, which act on the application instead.
    static std::optional<Dialog> open(SheetApp& app, std::string_view kind, const nlohmann::json& argument);
    void set_value(std::string_view key, nlohmann::json value);
    // The workbook (uid) its command acts on: where it was opened; none for the window's own dialogs.
    std::optional<std::uint64_t> workbook() const {
        return origin ? std::optional(origin->first) : std::nullopt;
    }
    // The values as agents may read them: a typed password shows as a fixed mask,
    // so a connected program never learns what the user typed into a masked box.
    nlohmann::json shown_values() const;
};

// A decimal number with an optional sign and exponent, or "inf", "infinity",
// "nan" in any case; nothing else, not even blanks.
std::optional<double> number_from_text(std::string_view text);

// The command's parameters on OK: the values with the kind's fix-ups.
nlohmann::json build_params(const Dialog& dialog);

// What OK runs this frame: none when it was not pressed, the dialog has no
// command (it then closes) or a picture would land away from where it was asked for.
std::optional<std::pair<std::string_view, nlohmann::json>> to_run(SheetApp& app, const Dialog& dialog, Flags& flags);

// After the frame: the command's outcome (when one ran) applied, then the
// dialog put back, dropped or kept as the parent of a dialog opened meanwhile.
void finish(SheetApp& app, Dialog dialog, Flags flags, const orlith_core::Result<nlohmann::json>* outcome);

}  // namespace orlith_ui::dialogs
