#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/gui/widget_memory.h"

namespace orlith_ui::grid {

// An open filter menu's ticks and search text, kept between its frames.
struct FilterMenuState {
    std::vector<std::pair<std::string, bool>> items;  // (shown text, ticked)
    std::string search;
    std::vector<std::string> lowered;  // the items' texts lower-cased, made once when the menu opens
    std::string needle;                // the search trimmed and lower-cased
};

// A state over `items` with its lowered texts and needle made.
FilterMenuState filter_state(std::vector<std::pair<std::string, bool>> items, std::string search);
// Replaces the search text and its needle.
void set_search(FilterMenuState& state, std::string search);

// The memory ids of one column's ticks and search text.
std::string filter_selection_id(std::uint32_t col);
std::string filter_search_id(std::uint32_t col);

// Keeps the column's entries for this frame, the ticks starting from `values`
// when the menu has just opened, the search empty. A frame that does not touch
// them drops them.
void touch_filter_state(gui::WidgetMemory& memory, std::uint32_t col,
                        const std::vector<std::pair<std::string, bool>>& values);
// Takes the column's state out of the memory (touched as above); store it back
// with `store_filter_state` in the same frame.
FilterMenuState load_filter_state(gui::WidgetMemory& memory, std::uint32_t col,
                                  const std::vector<std::pair<std::string, bool>>& values);
void store_filter_state(gui::WidgetMemory& memory, std::uint32_t col, FilterMenuState state);
// Closing forgets both, so the next opening starts afresh.
void forget_filter_state(gui::WidgetMemory& memory, std::uint32_t col);

// What OK applies: a ticked item stays ticked only when it also contains the
// search text (trimmed, lower-cased); items the search hides are never applied.
std::vector<std::pair<std::string, bool>> applied(const FilterMenuState& state);

// Item `i` contains the search text (every item does while it is empty).
bool visible(const FilterMenuState& state, std::size_t i) noexcept;
// Every visible item is ticked; also when none is visible.
bool all_visible_checked(const FilterMenuState& state) noexcept;
// Ticks or unticks the visible items; hidden ones keep theirs.
void set_visible(FilterMenuState& state, bool on) noexcept;
// "data.filterBy"'s parameters for Apply on the column `letters`: a clear when
// every item is applied, else the applied texts with "(Blanks)" as "blanks".
nlohmann::json apply_params(const FilterMenuState& state, std::string_view letters);

}  // namespace orlith_ui::grid
