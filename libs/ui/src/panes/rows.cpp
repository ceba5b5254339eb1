/*
 * Prepares what the panes show without drawing: the pane to display, its title, the rows for
 * comments and objects, and the reference text of a watch. A listing that is not an array gives no
 * rows.
 */
#include "orlith_ui/panes/rows.h"

#include <limits>

#include "json_text.h"
#include "orlith_formula/printer.h"

namespace orlith_ui::panes {

using nlohmann::json;

PaneChoice choose_pane(const std::optional<std::string>& open_pane, bool show_comments) {
    // The second value asks the caller to turn the comments off: "watch" opened while comments are
    // on gives {"watch", true}.
    if (open_pane) return {open_pane, show_comments};
    if (show_comments) return {std::string("comments"), false};
    return {};
}

std::string_view pane_title(std::string_view pane) {
    if (pane == "comments") return "Comments";
    if (pane == "formatChart") return "Format Chart Area";
    if (pane == "selection") return "Selection";
    if (pane == "watch") return "Watch Window";
    return "";
}

std::vector<Thread> comment_threads(const orlith_model::sheet::Sheet& sheet) {
    std::vector<Thread> threads;
    for (const auto& [cell, comment] : *sheet.comments) threads.push_back({cell.a1(), comment});
    return threads;
}

namespace {

std::uint32_t id_at(const json& row) {
    const auto found = row.find("id");
    if (found == row.end() || !found->is_number_unsigned()) return 0;
    const auto id = found->get<std::uint64_t>();
    // The range is checked before the cast, which would wrap: 4294967297 would turn into 1 and
    // name another object. Zero thus stands for a missing, unusable or too large id.
    return id <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(id) : 0;
}

}  // namespace

std::vector<ObjectRow> selection_rows(const json& listing) {
    std::vector<ObjectRow> rows;
    if (!listing.is_array()) return rows;
    // Goes backwards, so a listing of A, B, C becomes the rows C, B, A.
    for (auto it = listing.rbegin(); it != listing.rend(); ++it) {
        if (!it->is_object()) {
            // An entry that is no object keeps its place as an empty row.
            rows.push_back({});
            continue;
        }
        rows.push_back({text_member(*it, "kind"), id_at(*it), text_member(*it, "name")});
    }
    return rows;
}

std::string watch_reference(std::string_view sheet, orlith_core::addr::CellRef cell) {
    return orlith_formula::printer::quote_sheet(sheet) + "!" + cell.a1();
}

}  // namespace orlith_ui::panes
