#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/style/style.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/response.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// What one combo keeps between frames.
struct ComboState {
    std::string filter;
    std::int32_t highlight = 0;  // a position in the filtered rows
    bool was_open = false;       // open at the start of the previous frame
    std::string keyboard_before;  // the focus when the drop-down opened, given back when it closes
};

// A row: what a choice gives back, and what the row shows and the filter searches.
struct ComboItem {
    std::string value;
    std::string label;
};

// A row chosen, or the trimmed filter typed when no row matched.
struct ComboChoice {
    enum class Kind { Picked, Typed };
    Kind kind = Kind::Picked;
    std::string text;
    bool operator==(const ComboChoice&) const = default;
};

// The positions of the items whose lower-cased label holds the lower-cased filter.
std::vector<std::size_t> combo_rows(std::span<const ComboItem> items, std::string_view filter);

// The highlight after Down and Up (Down first) among `rows` rows, wrapping.
std::int32_t combo_keys(std::int32_t highlight, std::size_t rows, bool down, bool up);

// A font size as the size box shows it: whole sizes as integers (saturated), else shortest.
std::string size_text(float size);
// The shortest decimal that reads back as the float ("10.3", "inf", "nan").
std::string shortest(float value);
// A typed or listed size; one leading "+" allowed, "inf" and "nan" accepted.
std::optional<float> parse_size(std::string_view text);

// The drop-down of a box the caller has just drawn: a filter field over the rows.
// `name` keeps the memory of combos on one box apart; `open` opens it this frame.
std::optional<ComboChoice> editable_combo(gui::Surface ui, const widgets::Response& box, std::string_view name,
                                          std::string_view current, std::span<const ComboItem> items, bool open);

// The Home tab's boxes for the active cell's effective style.
void font_combo(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style);
void size_combo(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style);
void number_combo(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style);

}  // namespace orlith_ui::ribbon
