#include "orlith_core/utf8.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

using orlith_core::addr::RangeRef;

// The range a defined name's formula stands for on the sheet, as text: "$" removed,
// and a sheet prefix only when it names `sheet_name`.
std::optional<std::string> range_text_on(std::string_view formula, std::string_view sheet_name) {
    std::string plain;
    for (const char c : formula)
        if (c != '$') plain += c;
    const std::size_t bang = plain.rfind('!');
    if (bang == std::string::npos) return plain;
    std::string_view prefix = std::string_view(plain).substr(0, bang);
    while (prefix.starts_with('\'')) prefix.remove_prefix(1);
    while (prefix.ends_with('\'')) prefix.remove_suffix(1);
    if (!orlith_core::utf8::eq_ignore_ascii_case(prefix, sheet_name)) return std::nullopt;
    return plain.substr(bang + 1);
}

}  // namespace

std::string SheetApp::name_box_text() const {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return "";
    const auto& sel = doc->sel;
    const RangeRef current = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    const auto& book = *doc->wb;
    const auto* sheet = book.sheet(book.active_sheet);
    for (const auto& defined : book.names) {
        if (defined.hidden) continue;  // the Solver's saved model and other names the user never made
        const auto text = range_text_on(defined.formula, sheet ? std::string_view(sheet->name) : std::string_view());
        if (!text) continue;
        if (const auto range = RangeRef::parse(*text); range && *range == current) return defined.name;
    }
    if (grid.selecting && current.start != current.end) {
        const std::uint64_t rows = std::uint64_t{current.end.row} - current.start.row + 1;
        const std::uint64_t cols = std::uint64_t{current.end.col} - current.start.col + 1;
        return std::to_string(rows) + "R x " + std::to_string(cols) + "C";
    }
    return sel.active.a1();
}

}  // namespace orlith_ui
