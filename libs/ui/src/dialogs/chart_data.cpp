/*
 * Holds the logic behind Select Data Source, apart from its drawing. The dialog's values carry the
 * chart, the "range" and "categories" texts with the "range0" and "categories0" texts they are
 * compared against, the series "names", and "remove", a list of zero-based series positions.
 * Removing a series only marks its position, so it can be taken back until OK. OK then sends just
 * the differences in one command.
 */
#include <algorithm>
#include <utility>

#include "json_text.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/dialogs/charts.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

// The pointer leads into values and must not be kept across a change to them.
const json* array_member(const json& values, const char* key) {
    if (!values.is_object()) return nullptr;
    const auto found = values.find(key);
    return found != values.end() && found->is_array() ? &*found : nullptr;
}

// Values that are not an object are replaced, since a key can't be set on them.
void write_marks(json& values, const std::vector<std::uint64_t>& marks) {
    if (!values.is_object()) values = json::object();
    values["remove"] = marks;
}

}  // namespace

std::optional<Dialog> open_select_data(SheetApp& app, const json& argument) {
    // Without a chart to read from, the user gets a message and no dialog opens.
    auto values = defaults::chart_texts(app.session, argument);
    if (!values) {
        app.message = Message{"Select Data", "Select a chart first."};
        return std::nullopt;
    }
    return Dialog::custom("selectData", "Select Data Source", *values);
}

std::vector<std::uint64_t> removal_marks(const json& values) {
    std::vector<std::uint64_t> marks;
    // Entries that are not whole numbers of 0 or more are skipped: [0, -1, 2.5, "x", 3] gives 0
    // and 3.
    if (const json* remove = array_member(values, "remove"))
        for (const json& mark : *remove)
            if (mark.is_number_unsigned() || (mark.is_number_integer() && mark.get<std::int64_t>() >= 0))
                marks.push_back(mark.get<std::uint64_t>());
    return marks;
}

std::vector<SeriesRow> series_rows(const json& values) {
    std::vector<SeriesRow> rows;
    const json* names = array_member(values, "names");
    if (names == nullptr) return rows;
    const std::vector<std::uint64_t> marks = removal_marks(values);
    // At least one series has to stay. With 3 names and 1 mark, 3 > 2 holds and either of the two
    // left can go; with 2 marks, 3 > 3 fails and the last one loses its Remove.
    const bool more_than_one_kept = names->size() > marks.size() + 1;
    rows.reserve(names->size());
    for (std::size_t i = 0; i < names->size(); ++i) {
        const json& name = (*names)[i];
        std::string shown = name.is_string() ? name.get<std::string>() : std::string();
        // Series without a usable name are numbered from 1, so the one at position 1 shows as
        // "Series2".
        if (shown.empty()) shown = "Series" + std::to_string(i + 1);
        const bool marked = std::ranges::find(marks, i) != marks.end();
        rows.push_back({std::move(shown), marked, !marked && more_than_one_kept});
    }
    return rows;
}

// Adds the position without looking for it first; the list offers Remove only on rows that are not
// marked yet.
void mark_series(json& values, std::uint64_t position) {
    std::vector<std::uint64_t> marks = removal_marks(values);
    marks.push_back(position);
    write_marks(values, marks);
}

void keep_series(json& values, std::uint64_t position) {
    std::vector<std::uint64_t> marks = removal_marks(values);
    // Erases every copy of the position, so a mark present twice is fully cleared.
    std::erase(marks, position);
    write_marks(values, marks);
}

json select_data_params(const json& values) {
    json params = json::object();
    const auto chart = values.is_object() ? values.find("chart") : values.end();
    // "chart" is set even when it is null, so a result of size 1 means that nothing else changed;
    // select_data_ok relies on this.
    params["chart"] = chart != values.end() ? *chart : json(nullptr);
    const std::string range = text_member(values, "range");
    const bool range_changed = range != text_member(values, "range0");
    // A new range rebuilds every series, so marks made on the old ones go.
    if (range_changed) {
        params["range"] = range;
    } else if (const std::vector<std::uint64_t> marks = removal_marks(values); !marks.empty()) {
        params["removeSeries"] = marks;
    }
    // Category labels go along when edited, even to empty, and also when the range changed and
    // they are not empty, although they were left alone.
    const std::string categories = text_member(values, "categories");
    if (categories != text_member(values, "categories0") || (range_changed && !categories.empty()))
        params["categories"] = categories;
    return params;
}

void select_data_ok(SheetApp& app, const Dialog& dialog, Flags& flags) {
    // The close request is taken back here, so a failed command leaves the dialog and its entries
    // on screen; clearing flags.open is what ends it.
    flags.close = false;
    json params = select_data_params(dialog.values);
    // Nothing was edited or marked, so the dialog closes without running a command.
    if (params.size() == 1) {
        flags.open = false;
        return;
    }
    const auto outcome = app.run_command("chart.selectData", std::move(params));
    if (!outcome) {
        app.message = Message{dialog.title, clean_error(outcome.error())};
        return;
    }
    flags.open = false;
}

}  // namespace orlith_ui::dialogs
