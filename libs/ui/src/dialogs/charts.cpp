/*
 * Keeps the state of Insert Chart: the open tab, its list of entries, the chosen entry, and the
 * "type" and "subtype" sent to the command. Opening fetches the recommendations into dialog.data,
 * and chart_choices makes a list from them or from the fixed table, depending on the tab.
 * select_chart copies an entry into the values, from which both the preview and OK take their
 * parameters, so the two agree. The preview is cached on the dialog, because it is asked for while
 * drawing.
 */
#include "orlith_ui/dialogs/charts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "body_cache.h"
#include "json_text.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_ui/chart_result.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

struct FixedChoice {
    std::string_view type, subtype, label;
};

// The order here is the order on screen, and dialog.selected is an index into it while the tab of
// all charts is open. An empty subtype stands for the plain form of a type.
constexpr std::array<FixedChoice, 20> ALL_CHARTS = {{
    {"column", "", "Clustered Column"},
    {"column", "stacked", "Stacked Column"},
    {"column", "stacked100", "100% Stacked Column"},
    {"bar", "", "Clustered Bar"},
    {"bar", "stacked", "Stacked Bar"},
    {"bar", "stacked100", "100% Stacked Bar"},
    {"line", "", "Line"},
    {"line", "markers", "Line with Markers"},
    {"line", "stacked", "Stacked Line"},
    {"pie", "", "Pie"},
    {"doughnut", "", "Doughnut"},
    {"area", "", "Area"},
    {"area", "stacked", "Stacked Area"},
    {"scatter", "", "Scatter"},
    {"scatter", "lines", "Scatter with Lines"},
    {"radar", "", "Radar"},
    {"histogram", "", "Histogram"},
    {"waterfall", "", "Waterfall"},
    {"funnel", "", "Funnel"},
    {"combo", "", "Combo"},
}};

// The document state and choice a preview was built for; the handle is held,
// so a new workbook can never reuse the address of the one compared against.
struct PreviewCache {
    std::uint64_t uid = 0;
    std::optional<orlith_engine::WorkbookHandle> wb;
    orlith_engine::selection::Selection sel;
    json params;
    std::optional<ChartPreview> built;

    // True while the preview, or the failure to build one, still applies. The workbook is compared
    // by identity, not by content, which keeps the test cheap. An empty wb never matches, so the
    // first call builds.
    bool holds(const orlith_engine::DocState& doc, const json& wanted) const {
        return wb && uid == doc.uid && wb->ptr_eq(doc.wb) && sel == doc.sel && params == wanted;
    }
};

}  // namespace

std::vector<ChartChoice> chart_choices(const Dialog& dialog) {
    std::vector<ChartChoice> list;
    if (dialog.tab == ALL_CHARTS_TAB) {
        list.reserve(ALL_CHARTS.size());
        for (const FixedChoice& c : ALL_CHARTS)
            list.push_back({std::string(c.type), std::string(c.subtype), std::string(c.label)});
        return list;
    }
    // Missing recommendations, or an answer that is not an array, give an empty list rather than
    // an error.
    if (!dialog.data || !dialog.data->is_array()) return list;
    list.reserve(dialog.data->size());
    for (const json& element : *dialog.data)
        list.push_back({text_member(element, "type"), text_member(element, "subtype"), text_member(element, "label")});
    return list;
}

// Sets the index and the values together, so the highlighted row and the inserted chart match.
void select_chart(Dialog& dialog, std::size_t index) {
    std::vector<ChartChoice> list = chart_choices(dialog);
    // An index past the end changes nothing. On an empty list the earlier choice therefore stays
    // in the values.
    if (index >= list.size()) return;
    dialog.selected = static_cast<std::uint32_t>(index);
    dialog.set_value("type", std::move(list[index].type));
    dialog.set_value("subtype", std::move(list[index].subtype));
}

// Picks an icon by family and ignores the subtype; a type not named here gets the general chart
// icon.
icons::Icon chart_icon(std::string_view type) {
    using icons::Icon;
    for (std::string_view bars : {"bar", "column", "combo", "funnel", "histogram", "waterfall"})
        if (type == bars) return Icon::ColumnChart;
    for (std::string_view lines : {"line", "area", "radar"})
        if (type == lines) return Icon::LineChart;
    if (type == "pie" || type == "doughnut") return Icon::PieChart;
    if (type == "scatter" || type == "bubble") return Icon::ScatterChart;
    return Icon::Chart;
}

// Passes on these two keys and drops anything else in the values. Both are present in the result,
// as null when the values lack them, so the cached parameters compare alike from frame to frame.
json insert_params(const json& values) {
    json params = {{"subtype", nullptr}, {"type", nullptr}};
    if (!values.is_object()) return params;
    for (const char* key : {"subtype", "type"})
        if (const auto found = values.find(key); found != values.end()) params[key] = *found;
    return params;
}

// Separate from open_insert_chart so that it needs neither the app nor a session, just the
// recommendations.
Dialog insert_chart_dialog(json recommendations, const json& argument) {
    Dialog dialog = Dialog::custom("recommendedCharts", "Insert Chart", json::object());
    const auto tab = argument.is_object() ? argument.find("tab") : argument.end();
    const bool all = tab != argument.end() && tab->is_string() && tab->get_ref<const std::string&>() == ALL_CHARTS_TAB;
    // The tab and the data have to be set before chart_choices is called, since it reads both.
    dialog.tab = all ? ALL_CHARTS_TAB : RECOMMENDED_TAB;
    dialog.data = std::move(recommendations);
    const std::string wanted = text_member(argument, "type");
    const std::vector<ChartChoice> list = chart_choices(dialog);
    // Finds the first entry of the wanted type: on the tab of all charts "line" gives index 6, the
    // plain line. Without a type, or with one not in the list, entry 0 is chosen.
    const auto first = wanted.empty() ? list.end() : std::ranges::find(list, wanted, &ChartChoice::type);
    select_chart(dialog, first != list.end() ? static_cast<std::size_t>(first - list.begin()) : 0);
    return dialog;
}

std::optional<Dialog> open_insert_chart(SheetApp& app, const json& argument) {
    // If the recommendations can't be had, the error is shown and the dialog does not open, not
    // even for the fixed list.
    auto recommendations = app.session.run("insert.chartRecommendations", json::object());
    if (!recommendations) {
        app.message = Message{"Insert Chart", clean_error(recommendations.error())};
        return std::nullopt;
    }
    return insert_chart_dialog(std::move(recommendations).value(), argument);
}

void choose_tab(Dialog& dialog, std::string_view tab) {
    // Clicking the tab already open must not throw away the choice made on it.
    if (dialog.tab == tab) return;
    dialog.tab = tab;
    // An index means something else in the new list, so the choice starts again at its first
    // entry.
    select_chart(dialog, 0);
}

// Turns the command's outcome into what the dialog acts on: a message on failure, otherwise the
// chart to select.
ChartInserted chart_inserted(const orlith_core::Result<json>& outcome) {
    if (!outcome) return {.selected = std::nullopt, .message = clean_error(outcome.error())};
    return {.selected = chart_of(outcome.value()), .message = std::nullopt};
}

void insert_chart_ok(SheetApp& app, const Dialog& dialog, Flags& flags) {
    // The body runs the command itself: the window must not close the dialog first.
    flags.close = false;
    const ChartInserted done = chart_inserted(app.run_command("insert.chart", insert_params(dialog.values)));
    // A failure leaves the dialog open, so another chart can be tried.
    if (done.message) {
        app.message = Message{dialog.title, *done.message};
        return;
    }
    app.selected_object = done.selected;
    flags.open = false;
}

// Returns null when there is no document or no chart could be built. The pointer leads into the
// dialog's cache, so use it before the next call, which may replace the preview.
const ChartPreview* chart_preview(SheetApp& app, Dialog& dialog) {
    auto& cache = body_cache<PreviewCache>(dialog);
    const orlith_engine::DocState* doc = app.session.active_doc();
    if (doc == nullptr) {
        // Clearing the cache also lets go of the workbook handle it held.
        cache = PreviewCache{};
        return nullptr;
    }
    json params = insert_params(dialog.values);
    if (!cache.holds(*doc, params)) {
        cache.uid = doc->uid;
        cache.wb = doc->wb;
        cache.sel = doc->sel;
        cache.params = params;
        // The new state is recorded and the old preview dropped before building. If the build
        // fails, the empty result is kept and not tried again each frame until the document,
        // selection or choice changes.
        cache.built.reset();
        auto built = orlith_engine::cmd::insert::build_chart(app.session, params);
        if (built) {
            auto& [sheet, chart] = built.value();
            cache.built = ChartPreview{static_cast<std::uint32_t>(sheet), std::move(chart)};
        }
    }
    return cache.built ? &*cache.built : nullptr;
}

}  // namespace orlith_ui::dialogs
