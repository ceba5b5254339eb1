#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
};

}  // namespace orlith_ui::editor
