#include "orlith_ui/grid/filter_menu_state.h"

#include <fmt/format.h>

#include "orlith_core/case_map.h"

namespace orlith_ui::grid {

namespace {

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string filter_selection_id(std::uint32_t col) { return fmt::format("filter_sel:{}", col); }
std::string filter_search_id(std::uint32_t col) { return fmt::format("filter_search:{}", col); }

FilterMenuState load_filter_state(gui::WidgetMemory& memory, std::uint32_t col,
                                  const std::vector<std::pair<std::string, bool>>& values) {
    using Items = std::vector<std::pair<std::string, bool>>;
    const std::string id = filter_selection_id(col);
    const Items* kept = memory.find<Items>(id);
    FilterMenuState state{kept ? *kept : values, memory.temp<std::string>(filter_search_id(col))};
    (void)memory.temp<Items>(id, state.items);
    return state;
}

void store_filter_state(gui::WidgetMemory& memory, std::uint32_t col, FilterMenuState state) {
    using Items = std::vector<std::pair<std::string, bool>>;
    memory.temp<Items>(filter_selection_id(col)) = std::move(state.items);
    memory.temp<std::string>(filter_search_id(col)) = std::move(state.search);
}

void forget_filter_state(gui::WidgetMemory& memory, std::uint32_t col) {
    memory.remove(filter_selection_id(col));
    memory.remove(filter_search_id(col));
}

std::vector<std::pair<std::string, bool>> applied(const FilterMenuState& state) {
    const std::string needle = orlith_core::case_map::lower(trimmed(state.search));
    std::vector<std::pair<std::string, bool>> out;
    out.reserve(state.items.size());
    for (const auto& [text, ticked] : state.items) {
        const bool shown = needle.empty() || orlith_core::case_map::lower(text).find(needle) != std::string::npos;
        out.emplace_back(text, ticked && shown);
    }
    return out;
}

}  // namespace orlith_ui::grid
