#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orlith_ui {

struct SheetApp;

namespace gui {
struct Context;
struct FrameInput;
}  // namespace gui

// How a system file chooser ended.
struct ChooserEnd {
    enum class Kind { Chosen, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    std::string path;  // when chosen: the path's bytes as they are
};

// A system file chooser that is showing. The interface asks it once a frame and
// never waits on it; dropping it closes the chooser.
class OpenChooser {
public:
    virtual ~OpenChooser() = default;
    // None while the user is still choosing.
    virtual std::optional<ChooserEnd> poll() = 0;
};

// Starts a system chooser: none when it could not start.
using StartChooser = std::function<std::unique_ptr<OpenChooser>()>;
// What a chosen path is for; true when it was done (a file written, a picture taken).
using ChosenPath = std::function<bool(SheetApp&, const std::string&)>;
// Opens the window's own chooser in place of a system one that failed.
using OwnChooser = std::function<void(SheetApp&)>;

// A system chooser the window waits for while it keeps drawing.
struct PendingChooser {
    std::unique_ptr<OpenChooser> chooser;
    ChosenPath chosen;
    OwnChooser own;
    bool closes_file_view = false;  // asked from the File view, which closes once the work is done or the own chooser opens
    std::optional<std::uint64_t> document;  // the workbook the path is for (its uid); none for opening a file
};

// What asking for a system chooser came to: the chosen path's work done, nothing
// done (cancelled, failed, or another chooser showing), still showing, or the
// window's own chooser opened instead.
enum class Asked { Done, NotDone, Showing, OwnOpened };

// What a chosen path is for: the active workbook (saving, exporting, a picture) or the
// window (opening a file).
enum class ChosenFor { ActiveWorkbook, Window };

// Shows the chooser `start` opens and hands the path to `chosen`; when it cannot
// start or fails, `own` opens the window's own chooser instead. A chooser that
// answers at once is dealt with before this returns. While one is showing,
// another request does nothing. A path for the active workbook is handed over with
// that workbook active, whichever is active when the chooser answers, and the
// active one back after; when that workbook has been closed meanwhile, nothing is
// done and a message says so.
Asked ask_system_chooser(SheetApp& app, const StartChooser& start, ChosenPath chosen, OwnChooser own,
                         ChosenFor chosen_for = ChosenFor::ActiveWorkbook);

// Once a frame, before drawing: deals with a chooser that has ended, and asks for
// a frame soon while one is still showing.
void system_chooser_step(SheetApp& app, gui::Context& ctx);

// While a system chooser shows, the window takes no input: presses, typed text,
// pointer moves, wheel and drops go; releases stay, so no key or button stays held.
void hold_input_while_choosing(const SheetApp& app, gui::FrameInput& input);

// Greys the window while a system chooser shows.
void grey_while_choosing(const SheetApp& app);

}  // namespace orlith_ui
