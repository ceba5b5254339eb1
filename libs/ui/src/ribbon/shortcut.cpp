/*
 * Maps a key and the Shift state to an action and carries it out on the app. action_of is a plain
 * lookup that yields one of four kinds of action, or nothing for a key it does not list; shortcut
 * then branches on the kind to run a command, open a dialog, begin a cell edit or print. Shift is
 * the one modifier examined, so whether the stroke counts as a shortcut at all is for the caller
 * to settle.
 */
#include "orlith_ui/ribbon/shortcut.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "orlith_ui/keymap/keymap.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::ribbon {

namespace {

using gui::Key;
using nlohmann::json;

struct Run {
    std::string_view id;
};
struct Dialog {
    std::string_view kind;
    bool replace = false;  // Find opened on its Replace page
};
// The last two kinds carry no data; which alternative the variant holds says everything.
struct TodaysDate {};
struct Print {};
using Action = std::variant<Run, Dialog, TodaysDate, Print>;

// Cases that do not test shift give the same action with and without it, as B does for bold.
std::optional<Action> action_of(Key key, bool shift) {
    switch (key) {
        case Key::Backtick: return Run{"formulas.showFormulas"};
        case Key::Minus: return Dialog{"deleteCells"};
        case Key::Plus:
        case Key::Equals:
            // Plus and Equals share this case, and both need Shift; without it they yield no
            // action.
            if (shift) return Dialog{"insertCells"};
            return std::nullopt;
        case Key::Semicolon: return TodaysDate{};
        case Key::Num0: return Run{shift ? "home.unhideColumns" : "home.hideColumns"};
        case Key::Num1: return Dialog{"formatCells"};
        case Key::Num9: return Run{shift ? "home.unhideRows" : "home.hideRows"};
        case Key::A: return Run{"edit.selectAll"};
        case Key::B: return Run{"home.bold"};
        case Key::D: return Run{"edit.fillDown"};
        case Key::E: return Run{"edit.flashFill"};
        case Key::F:
            if (shift) return Run{"data.filter"};
            return Dialog{"find"};
        case Key::G: return Dialog{"goTo"};
        case Key::H: return Dialog{"find", true};
        case Key::I: return Run{"home.italic"};
        case Key::K: return Dialog{"insertLink"};
        case Key::N: return Run{"file.new"};
        case Key::O: return Run{"file.open"};
        case Key::P: return Print{};
        case Key::R: return Run{"edit.fillRight"};
        case Key::S: return Run{shift ? "file.saveAs" : "file.save"};
        case Key::T: return Run{shift ? "formulas.autoSum" : "insert.table"};
        case Key::U: return Run{"home.underline"};
        case Key::W: return Run{"file.close"};
        case Key::Y: return Run{"edit.redo"};
        case Key::Z: return Run{shift ? "edit.redo" : "edit.undo"};
        default: return std::nullopt;
    }
}

// Today in the active workbook's date system; empty without a document.
std::string todays_date(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    return doc != nullptr ? keymap::today_text(*doc->wb) : std::string();
}

}  // namespace

void shortcut(SheetApp& app, Key key, gui::Modifiers modifiers) {
    const auto action = action_of(key, modifiers.shift);
    if (!action) return;
    if (const auto* run = std::get_if<Run>(&*action)) {
        app.run_or_alert(run->id, json::object());
        // Set after each Run, whatever the command was; the other three kinds leave it untouched.
        app.grid.reveal_active = true;
    } else if (const auto* dialog = std::get_if<Dialog>(&*action)) {
        // F and H open the same "find" dialog: F passes an empty object, H passes {"replace":
        // true}.
        app.open_dialog(dialog->kind, dialog->replace ? json{{"replace", true}} : json::object());
    } else if (std::holds_alternative<TodaysDate>(*action)) {
        app.begin_edit(todays_date(app), false);
    } else if (auto printed = app.submit_print(json::object()); !printed) {
        // Print is the one kind left by this branch, and its submission has already run in the
        // condition above. Only a failure gets here.
        app.alert(printed.error());
    }
}

}  // namespace orlith_ui::ribbon
