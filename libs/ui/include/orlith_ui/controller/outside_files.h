#pragma once

#include <deque>
#include <string>
#include <vector>

namespace orlith_ui {

// Files handed over from outside the window (a second launch, the desktop's Open, a
// drop), taken one after another: the next waits while a dialog (a password asked
// for the last one), a message box or a chooser is open, so each gets its own.
struct OutsideFiles {
    std::deque<std::string> waiting;    // paths, in the order given
    std::vector<std::string> failures;  // why each one not opened failed, shown together once all are taken
};

// Why a URI handed over is not taken, for one that names no local file.
inline constexpr const char* ONLY_LOCAL_FILES = "only local files can be opened: ";

}  // namespace orlith_ui
