/*
 * Keeps a column's filter menu alive between frames and turns its ticks into filter parameters.
 * The values, the search text and the lower-cased values live in widget memory under ids made from
 * the column number. Each frame load_filter_state moves them out, the menu changes them through
 * set_search and set_visible, and store_filter_state moves them back. forget_filter_state removes
 * all three, so that the next load starts from fresh values.
 */
#include "orlith_ui/grid/filter_menu_state.h"

#include <fmt/format.h>

#include <algorithm>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"

namespace orlith_ui::grid {

namespace {

using Items = std::vector<std::pair<std::string, bool>>;

constexpr std::string_view BLANKS = "(Blanks)";

std::string lowered_id(std::uint32_t col) { return fmt::format("filter_lower:{}", col); }

std::vector<std::string> lower_all(const Items& items) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(orlith_core::case_map::lower(item.first));
    return out;
}

}  // namespace

std::string filter_selection_id(std::uint32_t col) { return fmt::format("filter_sel:{}", col); }
std::string filter_search_id(std::uint32_t col) { return fmt::format("filter_search:{}", col); }

FilterMenuState filter_state(Items items, std::string search) {
    FilterMenuState state;
    // Lowered before the items are moved away on the next line.
    state.lowered = lower_all(items);
    state.items = std::move(items);
    set_search(state, std::move(search));
    return state;
}

void set_search(FilterMenuState& state, std::string search) {
    // The needle is trimmed and lowered for matching while `search` keeps what was typed: " Ab "
    // searches for "ab".
    state.needle = orlith_core::case_map::lower(orlith_core::utf8::trim(search));
    state.search = std::move(search);
}

void touch_filter_state(gui::WidgetMemory& memory, std::uint32_t col, const Items& values) {
    const std::string id = filter_selection_id(col);
    // `values` seeds the list just once. Later calls ignore it, so the user's ticks survive until
    // forget_filter_state.
    if (memory.find<Items>(id) == nullptr) memory.temp<Items>(id, values);
    (void)memory.temp<Items>(id);
    (void)memory.temp<std::string>(filter_search_id(col));
    (void)memory.temp<std::vector<std::string>>(lowered_id(col));
}

FilterMenuState load_filter_state(gui::WidgetMemory& memory, std::uint32_t col, const Items& values) {
    touch_filter_state(memory, col, values);
    // Taken out, not copied: a column may hold many thousand values.
    FilterMenuState state;
    // From here memory holds no items until store_filter_state puts them back. Skipping that call
    // would lose the list, because the entry still exists and is not seeded again.
    state.items = std::move(memory.temp<Items>(filter_selection_id(col)));
    set_search(state, memory.temp<std::string>(filter_search_id(col)));
    // Lower-cased once per opening: a long list must not be lowered every frame.
    state.lowered = std::move(memory.temp<std::vector<std::string>>(lowered_id(col)));
    // The lists differ in length on the first load, when nothing has been lowered yet. They must
    // stay parallel, since visible reads both by the same index.
    if (state.lowered.size() != state.items.size()) state.lowered = lower_all(state.items);
    return state;
}

void store_filter_state(gui::WidgetMemory& memory, std::uint32_t col, FilterMenuState state) {
    memory.temp<Items>(filter_selection_id(col)) = std::move(state.items);
    memory.temp<std::string>(filter_search_id(col)) = std::move(state.search);
    memory.temp<std::vector<std::string>>(lowered_id(col)) = std::move(state.lowered);
}

void forget_filter_state(gui::WidgetMemory& memory, std::uint32_t col) {
    memory.remove(filter_selection_id(col));
    memory.remove(filter_search_id(col));
    memory.remove(lowered_id(col));
}

bool visible(const FilterMenuState& state, std::size_t i) noexcept {
    return state.needle.empty() || state.lowered[i].find(state.needle) != std::string::npos;
}

// Also true when the search matches nothing.
bool all_visible_checked(const FilterMenuState& state) noexcept {
    for (std::size_t i = 0; i < state.items.size(); ++i)
        if (visible(state, i) && !state.items[i].second) return false;
    return true;
}

void set_visible(FilterMenuState& state, bool on) noexcept {
    for (std::size_t i = 0; i < state.items.size(); ++i)
        if (visible(state, i)) state.items[i].second = on;
}

// Values hidden by the search count as unticked: with "apple" and "plum" both ticked and "app"
// searched, just "apple" stays on.
Items applied(const FilterMenuState& state) {
    Items out;
    out.reserve(state.items.size());
    for (std::size_t i = 0; i < state.items.size(); ++i)
        out.emplace_back(state.items[i].first, state.items[i].second && visible(state, i));
    return out;
}

nlohmann::json apply_params(const FilterMenuState& state, std::string_view letters) {
    const Items chosen = applied(state);
    // When every value is on, the column's filter is cleared, so values added later are not
    // hidden. An empty list clears it too.
    if (std::ranges::all_of(chosen, [](const auto& item) { return item.second; }))
        return {{"column", letters}, {"clear", true}};
    nlohmann::json values = nlohmann::json::array();
    bool blanks = false;
    for (const auto& [text, on] : chosen) {
        if (!on) continue;
        // The blanks entry is a label, not a cell value, so it travels as a flag.
        if (text == BLANKS)
            blanks = true;
        else
            values.push_back(text);
    }
    return {{"column", letters}, {"values", std::move(values)}, {"blanks", blanks}};
}

}  // namespace orlith_ui::grid
