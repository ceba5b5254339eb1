#pragma once

#include <string_view>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui::dialogs {

// A custom kind's own body, drawn instead of the form and its OK and Cancel
// row. `enter` is the frame's Enter press, read before any text box took it.
using Body = void (*)(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);

// The kind's body; null for the forms.
Body body_of(std::string_view kind);

// The window's height follows the body, whose lists and rows come and go.
void fit_height();

// Insert Chart, which runs "insert.chart" itself, and Select Data Source, which runs "chart.selectData".
void recommended_charts(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void select_data(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);

// Data Analysis: the tool list, the tool's form or the overwrite question. Goal Seek runs "data.goalSeek" itself.
void analysis_toolpak(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void goal_seek(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);

// Solver Parameters, whose Solve confirms the window's "data.solver"; Solver Results runs its own commands on OK.
void solver(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void solver_results(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);

namespace find {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace go_to {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace command_search {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace validation {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace cf_rules {
void new_rule_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace list_dialogs {
void macros_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void insert_function_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void manage_rules_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace name_manager {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace spelling {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace about {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void agents_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace files_reports {
void start_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void save_copy_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void save_changes_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void run_scripts_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void journal_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
// "statistics", "evaluateFormula", "errorChecking" and "accessibility": the result taken at opening.
void report_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
void pick_list_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}  // namespace files_reports
namespace file_chooser {
void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}
namespace forms_data {
void insert_picture_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter);
}

}  // namespace orlith_ui::dialogs
