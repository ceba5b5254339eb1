#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_formula/input.h"

namespace orlith_ui::editor {

// One cell entry while it is typed, shared by the in-cell editor and the formula bar.
// `caret` counts characters of `text`; `ref_span` holds byte offsets into it.
struct EditState {
    std::optional<std::pair<std::uint32_t, std::uint32_t>> ref_span;
    std::string text;
    std::vector<std::string> suggestions;
    std::optional<std::string> completion;
    std::optional<std::uint64_t> document;  // the workbook typed in (its uid), where the entry lands
    std::uint32_t sheet = 0;
    orlith_core::addr::CellRef cell;
    std::uint32_t caret = 0;
    std::uint32_t choice = 0;
    std::optional<orlith_core::addr::CellRef> point_anchor;
    orlith_formula::input::FormulaLocale locale;
    bool enter_mode = false;
    bool in_formula_bar = false;
    bool want_focus = false;
    bool caret_changed = false;

    // "=" first, "+" before anything, or "-" before anything but an ASCII digit.
    bool is_formula() const noexcept;
    // Whether a click on a cell writes a reference at the caret instead of ending the entry.
    bool can_point() const noexcept;
    // Writes the reference at the caret, replacing the one pointed last when the
    // caret still stands right after it.
    void insert_ref(std::string_view reference);
    // The unclosed function call around the caret, upper-cased, and the index of
    // the argument the caret is in.
    std::optional<std::pair<std::string, std::uint32_t>> current_function() const;
    // Offers the first 12 candidates that begin with the name fragment before the caret.
    void update_autocomplete(std::span<const std::string> candidates);
    // Replaces the fragment with the chosen suggestion and "("; false when none is chosen.
    bool accept_autocomplete();
};

}  // namespace orlith_ui::editor
