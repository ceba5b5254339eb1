#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_model/sheet/sheet.h"

namespace orlith_ui {
struct SheetApp;
}

// Header and footer editing in the page layout view: one edit at most, held in `SheetApp::hf_edit`.
namespace orlith_ui::paper_view {

inline constexpr std::string_view HF_TAB = "Header & Footer";

// Opens a section (0 left, 1 centre, 2 right) of a page's header or footer; within the band already
// edited it only moves to the section. An open edit is saved first, an in-cell entry committed, and
// nothing opens when that entry is refused.
void begin(SheetApp& app, std::uint32_t sheet_index, const orlith_model::sheet::Sheet& sheet, std::size_t page_row,
           std::size_t page_col, std::uint32_t section, bool footer);
// Ends the edit and saves what changed with one "pageLayout.headerFooter".
void commit(SheetApp& app);
// Ends the edit without saving it; the sheet it was on, when one was open.
std::optional<std::uint32_t> cancel(SheetApp& app);
// Saves the edit and opens the same page's header (false) or footer (true) at the same section.
void go_to(SheetApp& app, bool footer);
// Inserts a field such as "&[Page]" at the caret.
void insert_field(SheetApp& app, std::string_view text);
// Saves the edit, sets "differentFirst" or "differentOddEven" and reopens where it was.
void set_option(SheetApp& app, std::string_view option, bool value);

}  // namespace orlith_ui::paper_view
