#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_model/features/chart.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// Insert Chart ("recommendedCharts") and Select Data Source ("selectData").
namespace orlith_ui::dialogs {

inline constexpr std::string_view RECOMMENDED_TAB = "Recommended Charts";
inline constexpr std::string_view ALL_CHARTS_TAB = "All Charts";

// --- Insert Chart ---

struct ChartChoice {
    std::string type, subtype, label;

    bool operator==(const ChartChoice&) const = default;
};

// The list of the dialog's tab: the fixed twenty of "All Charts", else one
// entry per element of `data` when it is an array ("" for a member that is
// missing or not text).
std::vector<ChartChoice> chart_choices(const Dialog& dialog);

// Makes entry `index` of the current list the choice: `selected`, "type" and
// "subtype". An index past the list changes nothing.
void select_chart(Dialog& dialog, std::size_t index);

// The icon beside an entry of that type.
icons::Icon chart_icon(std::string_view type);

// {"subtype", "type"} from the values, each null when absent: the preview's and OK's parameters.
nlohmann::json insert_params(const nlohmann::json& values);

// The dialog over "insert.chartRecommendations"'s result, on the argument's "tab",
// with the first entry of the argument's "type" chosen (else the first entry).
Dialog insert_chart_dialog(nlohmann::json recommendations, const nlohmann::json& argument);
// None, with the recommendations' failure in the message box, when they fail.
std::optional<Dialog> open_insert_chart(SheetApp& app, const nlohmann::json& argument);

// A click on a tab: the other tab starts at its first entry; the current one does nothing.
void choose_tab(Dialog& dialog, std::string_view tab);

// What "insert.chart"'s outcome leaves: after a failure the message's text and
// the dialog open; after a success the chart to select (none when the result
// names no chart) and the dialog closed.
struct ChartInserted {
    std::optional<std::uint32_t> selected;
    std::optional<std::string> message;

    bool operator==(const ChartInserted&) const = default;
};
ChartInserted chart_inserted(const orlith_core::Result<nlohmann::json>& outcome);

// OK: "insert.chart" with the values; a success selects the chart and closes the dialog.
void insert_chart_ok(SheetApp& app, const Dialog& dialog, Flags& flags);

// The chart OK would insert for the active document's selection, and its
// sheet. Built again only when the document, its workbook, its selection or
// the choice changed; none without a document or when it cannot be built.
struct ChartPreview {
    std::uint32_t sheet = 0;
    orlith_model::features::Chart chart;
};
const ChartPreview* chart_preview(SheetApp& app, Dialog& dialog);

// --- Select Data Source ---

// None, with "Select a chart first.", unless the argument's "chart" names a chart of the active sheet.
std::optional<Dialog> open_select_data(SheetApp& app, const nlohmann::json& argument);

// One legend entry as the list shows it.
struct SeriesRow {
    std::string name;  // "Series{n}" when the series has none
    bool marked = false;
    bool removable = false;  // its "Remove" is enabled

    bool operator==(const SeriesRow&) const = default;
};
std::vector<SeriesRow> series_rows(const nlohmann::json& values);

// "remove": the whole numbers of the array, in marking order.
std::vector<std::uint64_t> removal_marks(const nlohmann::json& values);
// "Remove" appends the position; "Keep" drops every mark of it. Both write
// "remove" back as an array of numbers.
void mark_series(nlohmann::json& values, std::uint64_t position);
void keep_series(nlohmann::json& values, std::uint64_t position);

// OK's parameters: "chart", then only what changed. Just {"chart"} means nothing to send.
nlohmann::json select_data_params(const nlohmann::json& values);

// OK: closes at once when nothing changed, else "chart.selectData"; a failure keeps the dialog open.
void select_data_ok(SheetApp& app, const Dialog& dialog, Flags& flags);

}  // namespace orlith_ui::dialogs
