#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_model/features/comment.h"
#include "orlith_model/sheet/sheet.h"

// What the task panes show, worked out apart from drawing.
namespace orlith_ui::panes {

// The pane to draw and whether the show-comments flag must be turned off first:
// a keyed pane replaces the Comments pane.
struct PaneChoice {
    std::optional<std::string> pane;  // "comments", "watch", "formatChart" or "selection"
    bool comments_off = false;
};
PaneChoice choose_pane(const std::optional<std::string>& open_pane, bool show_comments);

// The header title of a pane.
std::string_view pane_title(std::string_view pane);

struct Thread {
    std::string label;  // "B3"
    orlith_model::features::Comment comment;
};
// Every comment of the sheet, notes and resolved ones included, by row and then column.
std::vector<Thread> comment_threads(const orlith_model::sheet::Sheet& sheet);

struct ObjectRow {
    std::string kind;  // "" when the row has none
    std::uint32_t id = 0;
    std::string name;
};
// The object list front-most first; rows of another shape give empty texts and id 0.
std::vector<ObjectRow> selection_rows(const nlohmann::json& listing);

// "'My Sheet'!B5": the sheet quoted as formulas write it.
std::string watch_reference(std::string_view sheet, orlith_core::addr::CellRef cell);

}  // namespace orlith_ui::panes
