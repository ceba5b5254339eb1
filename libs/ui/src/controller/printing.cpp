#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

// Print jobs come with the spooler client; until then the engine answers for printing.
Outcome<nlohmann::json> SheetApp::submit_print(nlohmann::json params) { return run_command("file.print", std::move(params)); }

void SheetApp::poll_printing() {}

}  // namespace orlith_ui
