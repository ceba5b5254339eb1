/*
 * Turns an outline button's action into its label and into the command that carries it out, with
 * the arguments as JSON. An action is either a ShowLevel or a Toggle, so whatever is not the first
 * is read as the second.
 */
#include <fmt/format.h>

#include "orlith_core/addr.h"
#include "orlith_ui/outline/outline.h"

namespace orlith_ui::outline {

std::string Action::label() const {
    if (const auto* show = std::get_if<ShowLevel>(this)) return std::to_string(show->level);
    return std::get<Toggle>(*this).collapsed ? "+" : "\u2212";
}

std::pair<std::string, nlohmann::json> Action::command() const {
    if (const auto* show = std::get_if<ShowLevel>(this))
        return {"data.showLevels", {{show->rows ? "rows" : "cols", show->level}}};
    const Toggle& t = std::get<Toggle>(*this);
    // Lines count from 0 but row labels from 1: rows 2 to 4 become "3:5". Widening before the +1
    // keeps the largest 32-bit index from wrapping to 0.
    const std::string lines = t.rows ? fmt::format("{}:{}", std::uint64_t{t.first} + 1, std::uint64_t{t.last} + 1)
                                     : fmt::format("{}:{}", orlith_core::addr::col_to_letters(t.first),
                                                   orlith_core::addr::col_to_letters(t.last));
    return {t.collapsed ? "data.showDetail" : "data.hideDetail", {{t.rows ? "rows" : "cols", lines}, {"level", t.level}}};
}

}  // namespace orlith_ui::outline
