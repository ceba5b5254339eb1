#pragma once

#include <string>
#include <string_view>

namespace orlith_engine {
struct DocState;
}

namespace orlith_ui {
struct SheetApp;
}

// Copies of the active workbook in another file type.
namespace orlith_ui::backstage {

// The name an exported copy is offered under, without its extension: the
// title's file name less its last extension, else "Book1".
std::string export_stem(const orlith_engine::DocState* doc);

// The label of a Save As file type; an unknown key reads as the workbook's.
std::string_view save_type_label(std::string_view key) noexcept;

// Writes the active workbook as "pdf", "csv" or "html" through the host's save
// dialog, else hands it to the host's download. True when the copy was written
// or handed over; failures are shown, a cancel is silent.
bool export_as(SheetApp& app, std::string_view kind);

}  // namespace orlith_ui::backstage
