#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

// The system clipboard exchange comes with its own work; until then the
// commands run on the internal clipboard alone.
void SheetApp::copy_to_clipboard(std::string_view id) { run_or_alert(id, nlohmann::json::object()); }

void SheetApp::paste_from_clipboard() { run_or_alert("edit.paste", nlohmann::json::object()); }

void SheetApp::paste_external(std::string_view text) { run_or_alert("edit.paste", {{"text", text}}); }

}  // namespace orlith_ui
