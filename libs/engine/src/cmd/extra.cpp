#include "orlith_engine/cmd/extra.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::extra {
namespace {

using orlith_model::workbook::DefinedName;

constexpr std::string_view WATCH_KEY = "_vq_watch";

const DefinedName* watch_name(const orlith_model::workbook::Workbook& book) {
    const auto found = std::find_if(book.names.begin(), book.names.end(),
                                    [](const DefinedName& name) { return name.name == WATCH_KEY; });
    return found == book.names.end() ? nullptr : &*found;
}

// The kind change is "chart.set"'s, run as its own command.
CommandResult change_type(Session& session, const nlohmann::json& params) { return session.execute("chart.set", params); }

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    return {
        {.id = "chart.addElement", .label = "Add Chart Element", .menu = {"Chart Design", "Chart Layouts"},
         .params = "{chart?, element: title|legend|dataLabels|gridlines|axisTitles|smooth|trendline, on?: bool, "
                   "position?: bottom|top|left|right; trendline: series?: index (default all), type?: "
                   "linear|exponential|linearForecast|movingAverage|logarithmic|power|polynomial, order?: 2..6, "
                   "period?: 2..255, forward?, backward?, displayEquation?, displayRSquared?}",
         .enabled = has_doc, .run = add_element, .journaled = true, .undoable = true},
        {.id = "chart.quickLayout", .label = "Quick Layout", .menu = {"Chart Design", "Chart Layouts"},
         .params = "{chart?, layout: 1..6}", .enabled = has_doc, .run = quick_layout, .journaled = true,
         .undoable = true},
        {.id = "chart.changeColors", .label = "Change Colors", .menu = {"Chart Design", "Chart Styles"},
         .params = "{chart?, palette: colorful|monochrome|accent1..accent6 | colors: [hex\u2026]}", .enabled = has_doc,
         .run = change_colors, .journaled = true, .undoable = true},
        {.id = "chart.selectData", .label = "Select Data\u2026", .menu = {"Chart Design", "Data"},
         .params = "{chart?, range?: \"Sheet1!A1:D7\", byRows?: bool, categories?: \"Sheet1!A2:A7\" (Horizontal "
                   "(Category) Axis Labels for every series; \"\" clears), removeSeries?: [index\u2026]}",
         .enabled = has_doc, .run = select_data, .journaled = true, .undoable = true},
        {.id = "chart.changeType", .label = "Change Chart Type\u2026", .menu = {"Chart Design", "Type"},
         .params = "{chart?, type, subtype?}", .enabled = has_doc, .run = change_type, .journaled = true,
         .undoable = true},
        {.id = "chart.move", .label = "Move Chart\u2026", .menu = {"Chart Design", "Location"},
         .params = "{chart?, sheet?: name (moves to that sheet), at?: \"B2\"}", .enabled = has_doc,
         .run = move_chart, .journaled = true, .undoable = true},
        {.id = "chart.formatSelection", .label = "Format Selection", .menu = {"Format", "Current Selection"},
         .params = "{chart?, series?: index, color?: hex}", .enabled = has_doc, .run = format_series,
         .journaled = true, .undoable = true},
    };
}

void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored) {
    const DefinedName* kept = watch_name(*earlier);
    const DefinedName* found = watch_name(*restored);
    if (!kept && !found) return;
    if (kept && found && *kept == *found) return;
    std::optional<DefinedName> entry;
    if (kept) entry = *kept;
    auto& names = restored.make_mut().names;
    std::erase_if(names, [](const DefinedName& name) { return name.name == WATCH_KEY; });
    if (entry) names.push_back(std::move(*entry));
}

}  // namespace orlith_engine::cmd::extra
