#pragma once

#include <string_view>

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// Runs a trace command and keeps its answer as the traced arrows; a failed
// trace says nothing and leaves the last arrows in place.
void trace(SheetApp& app, std::string_view command);

}  // namespace orlith_ui::ribbon
