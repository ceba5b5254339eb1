/*
 * Turns the JSON parameters of the forecast command into a plan, then has that plan built as a new
 * sheet inside one edit transaction. Options are read first, then the source cells, then the
 * history rows, and the first error ends the run. The sorted history gives the timeline, which in
 * turn decides how many rows are fitted and how many steps follow. Nothing is edited before the
 * transaction, so a rejected parameter leaves the workbook as it was. The user's selection is
 * copied beforehand and stored once the transaction succeeds.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/forecast/builder.h"
#include "cmd/forecast/readers.h"
#include "cmd/user_message.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/forecast.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::forecast {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_functions::ets::Timeline;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

namespace {

constexpr std::uint32_t MAX_SEASON = 8'760;
constexpr std::uint32_t MAX_STEPS = 10'000;
// Caps history rows times forecast steps, on top of MAX_STEPS: 10,000 rows allow 50 steps, while
// 50 rows or fewer reach the full 10,000.
constexpr std::uint64_t MAX_FORECAST_CELLS = 500'000;

// A text option trimmed and in ASCII lower case; none when absent, blank or not text.
std::optional<std::string> option_text(const json& params, std::string_view key) {
    const auto text = str_param(params, key);
    if (!text) return std::nullopt;
    const std::string_view trimmed = orlith_core::utf8::trim(*text);
    if (trimmed.empty()) return std::nullopt;
    return orlith_core::utf8::ascii_lowercase(trimmed);
}

// The settings read from the parameters before any range.
struct Options {
    std::uint32_t seasonality = 1;
    int completion = 1;
    // Holds 2 to 7 when set; average, which would be 1, is kept as none.
    std::optional<int> aggregation;
    std::optional<double> confidence = 0.95;
    bool statistics = false;
    orlith_model::features::ChartKind chart = orlith_model::features::ChartKind::Line;

    // The arguments are positional: seasonality, completion, aggregation. A season of 12 with
    // zeros and median gives "12,0,5".
    std::string arguments() const {
        std::string text = std::to_string(seasonality) + "," + std::to_string(completion);
        if (aggregation) text += "," + std::to_string(*aggregation);
        return text;
    }
};

orlith_core::Result<std::uint32_t, EngineError> read_seasonality(const json& params) {
    const json* given = param_value(params, "seasonality");
    if (given && given->is_string()) {
        const std::string_view text = orlith_core::utf8::trim(given->get_ref<const std::string&>());
        if (text.empty() || orlith_core::utf8::eq_ignore_ascii_case(text, "auto")) return 1u;
    }
    const auto read = number(params, "seasonality");
    if (!read) return read.error();
    if (!*read) return 1u;
    const double x = **read;
    // The floor test refuses fractions and also NaN, which equals nothing, so the cast below is
    // exact. A given 1 passes and means the same as "auto".
    if (x != std::floor(x) || x < 0 || x > MAX_SEASON)
        return bad(FORECAST_ID, R"(`seasonality` is "auto", 0 (none) or a season length from 2 to 8,760)");
    return static_cast<std::uint32_t>(x);
}

orlith_core::Result<Options, EngineError> read_options(const json& params) {
    Options options;
    const auto season = read_seasonality(params);
    if (!season) return season.error();
    options.seasonality = *season;

    if (const auto fill = option_text(params, "fillMissing")) {
        if (*fill == "zero" || *fill == "zeros")
            options.completion = 0;
        else if (*fill != "interpolate" && *fill != "interpolation")
            return bad(FORECAST_ID, "`fillMissing` is interpolate or zeros, not " + backquoted(*fill));
    }

    if (const auto aggregate = option_text(params, "aggregate")) {
        // The position in this list is the aggregation code less one, so the order must not
        // change: "median" is at index 4 and gives 5, "sum" at 6 gives 7.
        static constexpr std::array<std::string_view, 7> NAMES = {"average", "count", "counta", "max",
                                                                  "median",  "min",   "sum"};
        const auto found = std::find(NAMES.begin(), NAMES.end(), *aggregate);
        if (found == NAMES.end()) return bad(FORECAST_ID, "unknown `aggregate`: " + backquoted(*aggregate));
        // Average is left unset just like an absent parameter, so arguments() writes no third
        // argument for it.
        if (found != NAMES.begin()) options.aggregation = static_cast<int>(found - NAMES.begin()) + 1;
    }

    if (bool_param(params, "confidenceInterval") == false) {
        options.confidence.reset();
    } else {
        const auto read = number(params, "confidence");
        if (!read) return read.error();
        double c = read->value_or(0.95);
        // number() drops a percent sign without scaling, so "95%" arrives as 95 and becomes 0.95,
        // while 0.95 stays. 100 becomes 1 and fails the test below, whose negated form also
        // refuses NaN.
        if (c >= 1) c /= 100;
        if (!(c > 0 && c < 1)) return bad(FORECAST_ID, "`confidence` is between 0 and 1 (or 0 and 100%)");
        options.confidence = c;
    }

    if (const auto chart = option_text(params, "chart")) {
        if (*chart == "column")
            options.chart = orlith_model::features::ChartKind::ColumnClustered;
        else if (*chart != "line")
            return bad(FORECAST_ID, "`chart` is line or column, not " + backquoted(*chart));
    }
    options.statistics = bool_param(params, "statistics") == true;
    return options;
}

// The timeline and values cells, on one sheet.
struct Source {
    std::size_t sheet = 0;
    std::vector<CellRef> timeline;
    std::vector<CellRef> values;
};

// Blank text counts as not given. A true result also means str_param holds a text, which lets
// callers dereference it without another check.
bool given_text(const json& params, std::string_view key) {
    const auto text = str_param(params, key);
    return text && !orlith_core::utf8::trim(*text).empty();
}

// The block the user points at: "range", else the last selected range, else the region around the active cell.
orlith_core::Result<std::pair<std::size_t, RangeRef>, EngineError> block_range(const Session& session,
                                                                               const json& params) {
    if (given_text(params, "range")) return range_on(session, *str_param(params, "range"));
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const std::size_t active = wb.active_sheet;
    const selection::Selection& sel = (*doc)->sel;
    // A lone selected cell doesn't count as a choice of data, so it falls through to the region
    // around the active cell.
    if (!sel.ranges.empty() && sel.ranges.back().start != sel.ranges.back().end)
        return std::pair{active, sel.ranges.back()};
    const Sheet* sheet = wb.sheet(active);
    if (!sheet) return std::pair{active, RangeRef{sel.active, sel.active}};
    return std::pair{active, selection::current_region(*sheet, sel.active.row, sel.active.col)};
}

orlith_core::Result<Source, EngineError> read_source(const Session& session, const json& params) {
    const bool has_timeline = given_text(params, "timeline");
    if (has_timeline != given_text(params, "values"))
        return bad(FORECAST_ID, "give both `timeline` and `values`, or neither");
    Source source;
    if (has_timeline) {
        const auto timeline = range_on(session, *str_param(params, "timeline"));
        if (!timeline) return timeline.error();
        const auto values = range_on(session, *str_param(params, "values"));
        if (!values) return values.error();
        if (timeline->first != values->first)
            return bad(FORECAST_ID, "the timeline and the values must be on one sheet");
        // Cells are paired by position, so one line may run down a column and the other along a
        // row as long as the counts agree.
        auto timeline_cells = line_cells(timeline->second);
        if (!timeline_cells) return timeline_cells.error();
        auto values_cells = line_cells(values->second);
        if (!values_cells) return values_cells.error();
        source = Source{timeline->first, std::move(*timeline_cells), std::move(*values_cells)};
    } else {
        const auto block = block_range(session, params);
        if (!block) return block.error();
        const RangeRef range = block->second;
        if (range.end.col == range.start.col)
            return user_message("Select a timeline column and a values column for the forecast.");
        // The block's first column is the timeline and its second the values; further columns are
        // ignored. A1:D20 gives A1:A20 and B1:B20.
        auto timeline_cells = line_cells(RangeRef{range.start, {range.end.row, range.start.col}});
        if (!timeline_cells) return timeline_cells.error();
        const std::uint32_t second = range.start.col + 1;
        auto values_cells = line_cells(RangeRef{{range.start.row, second}, {range.end.row, second}});
        if (!values_cells) return values_cells.error();
        source = Source{block->first, std::move(*timeline_cells), std::move(*values_cells)};
    }
    if (source.timeline.size() != source.values.size())
        return bad(FORECAST_ID, "the timeline and the values need the same number of cells");
    return source;
}

Value value_at(const Sheet* sheet, CellRef cell) { return sheet ? sheet->value(cell.row, cell.col) : Value(); }

std::string header_name(const Value& value) {
    if (value.is_error()) return value.display();
    const auto text = value.to_text();
    return text ? text.value() : std::string();
}

// Each header after the first made unique against those before it, ASCII case ignored.
std::vector<std::string> unique_headers(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    const auto taken = [&](const std::string& name) {
        return std::any_of(out.begin(), out.end(),
                           [&](const std::string& o) { return orlith_core::utf8::eq_ignore_ascii_case(o, name); });
    };
    for (const std::string& name : names) {
        std::string candidate = name;
        // The number is added to the original name, not to the last try, so "Sales", "sales",
        // "Sales" become "Sales", "sales2", "Sales3".
        for (std::uint64_t n = 2; taken(candidate); ++n) candidate = name + std::to_string(n);
        out.push_back(std::move(candidate));
    }
    return out;
}

struct History {
    std::vector<HistoryPair> pairs;
    std::vector<std::string> names;  // timeline, values
    std::size_t first = 0;           // the first history position in the lists
};

orlith_core::Result<History, EngineError> read_history(const Sheet* sheet, const Source& source) {
    History history;
    history.names = {"Timeline", "Values"};
    const Value first_time = value_at(sheet, source.timeline.front());
    const Value first_value = value_at(sheet, source.values.front());
    // Text in either top cell makes the row a header, but its names are taken just when both cells
    // are filled. A blank corner beside "Sales" still skips the row and keeps "Timeline" and
    // "Values".
    if (first_time.is_text() || first_value.is_text()) {
        history.first = 1;
        if (!first_time.is_empty() && !first_value.is_empty())
            history.names = {header_name(first_time), header_name(first_value)};
    }
    for (std::size_t i = history.first; i < source.timeline.size(); ++i) {
        const Value t = value_at(sheet, source.timeline[i]);
        const Value v = value_at(sheet, source.values[i]);
        // A row blank in both cells is dropped. A value without a time is an error, while a time
        // without a numeric value is kept as a missing value.
        if (t.is_empty() && v.is_empty()) continue;
        if (!t.is_number())
            return user_message("The timeline must hold numbers or dates (" + source.timeline[i].a1() + " isn't one).");
        history.pairs.emplace_back(t.as_number(), v.is_number() ? std::optional<double>(v.as_number()) : std::nullopt);
    }
    // The IEEE total order keeps -0 and +0 apart in a defined way.
    std::stable_sort(history.pairs.begin(), history.pairs.end(), [](const HistoryPair& a, const HistoryPair& b) {
        return std::strong_order(a.first, b.first) < 0;
    });
    return history;
}

// The tolerance grows with the size of the points but doesn't fall below 1e-9: at 45,000 it is
// 0.000045.
bool same_point(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Gives how many leading pairs the model is fit to. With points 1 to 6, a start of 4 gives 3:
// points 1, 2 and 3 are fitted and the rest held out.
orlith_core::Result<std::size_t, EngineError> read_fitted(const json& params, const Workbook& wb,
                                                          const std::vector<HistoryPair>& pairs,
                                                          const Timeline& timeline) {
    const auto start = date_param(params, "forecastStart", wb);
    if (!start) return start.error();
    const std::size_t n = pairs.size();
    // No start, a start at the last point or, by the next check, one step past it all fit the
    // whole history. back() needs a pair, which the caller ensures by detecting the timeline
    // first.
    if (!*start || same_point(**start, pairs.back().first)) return n;
    if (const auto next = timeline.after_last(1); next && same_point(**start, *next)) return n;
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (same_point(**start, pairs[i].first)) {
            // Pairs with a value are counted, not rows, so missing cells before the start don't
            // help to reach two.
            if (numbers < 2)
                return user_message("The forecast start needs at least two values before it to fit the forecast.");
            return i;
        }
        if (pairs[i].second) ++numbers;
    }
    return bad(FORECAST_ID,
               "`forecastStart` is not on the timeline (it is a point of the history, before its last point)");
}

orlith_core::Result<std::uint32_t, EngineError> read_periods(const json& params, const std::optional<double>& end,
                                                             const Timeline& timeline, std::size_t n) {
    // line_cells keeps the row count to 10,001, so the quotient is at least 49 and the limit can't
    // drop to 0, which the clamp below depends on. With 2,000 rows it is 250.
    const auto max_steps =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(MAX_STEPS, MAX_FORECAST_CELLS / std::max<std::size_t>(n, 1)));
    // `end` wins: when it is given, `periods` is not read.
    if (end) return steps_to(timeline, max_steps, *end);
    const auto given = number(params, "periods");
    if (!given) return given.error();
    if (*given) {
        const double p = **given;
        // A fraction is rounded up, so 2.2 gives 3, but 0.5 is refused for being below 1. NaN
        // fails the comparison and is refused too.
        if (!(p >= 1 && std::ceil(p) <= max_steps))
            return bad(FORECAST_ID, "`periods` is from 1 to " + std::to_string(max_steps) + " for " +
                                        std::to_string(n) + " rows of history");
        return static_cast<std::uint32_t>(std::ceil(p));
    }
    // The default is a third of the history rounded up: 10 rows give 4 steps. For long histories
    // the limit takes over, as 10,000 rows ask for 3,334 and get 50.
    const auto third = static_cast<std::uint32_t>((n + 2) / 3);
    return std::clamp<std::uint32_t>(third, 1, max_steps);
}

// The number format of the first history cell of a list: the cell's, its row's or column's style.
orlith_model::style::NumFmt first_format(const Workbook& wb, const Sheet* sheet, const std::vector<CellRef>& cells,
                                         std::size_t first) {
    if (!sheet || first >= cells.size()) return {};
    return wb.styles.get(sheet->style_id(cells[first].row, cells[first].col)).num_fmt;
}

std::string free_table_name(const Workbook& wb) {
    for (std::uint64_t n = 1;; ++n) {
        std::string name = "Table" + std::to_string(n);
        if (!wb.table(name)) return name;
    }
}

}  // namespace

// The order of the checks decides which message the user sees when several things are wrong:
// options, source, sheet protection, history, then dates and counts.
orlith_core::Result<json, EngineError> forecast_sheet(Session& session, const json& params) {
    const auto options = read_options(params);
    if (!options) return options.error();
    const auto source = read_source(session, params);
    if (!source) return source.error();
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    if (wb.protected_structure) return user_message(sheet::STRUCTURE_PROTECTED);

    const Sheet* sheet = wb.sheet(source->sheet);
    auto history = read_history(sheet, *source);
    if (!history) return history.error();
    // This refers into `history`, whose pairs are moved into the plan further down, so it must not
    // be read after that move.
    const std::vector<HistoryPair>& pairs = history->pairs;
    std::vector<double> points;
    points.reserve(pairs.size());
    for (const HistoryPair& pair : pairs) points.push_back(pair.first);
    const auto timeline = Timeline::detect(points, wb.date_system);
    if (!timeline) return user_message("The timeline needs at least two points a constant step apart.");
    if (std::none_of(pairs.begin(), pairs.end(), [](const HistoryPair& p) { return p.second.has_value(); }))
        return user_message("There are no values to forecast.");

    const auto end = date_param(params, "end", wb);
    if (!end) return end.error();
    const auto fitted = read_fitted(params, wb, pairs, *timeline);
    if (!fitted) return fitted.error();
    const auto periods = read_periods(params, *end, *timeline, pairs.size());
    if (!periods) return periods.error();

    SheetPlan plan;
    // Steps count from the last history point, even when `forecastStart` lies earlier.
    for (std::uint32_t s = 1; s <= *periods; ++s) {
        const auto point = timeline->after_last(s);
        if (!point) return bad(FORECAST_ID, "the forecast runs past the last date");
        plan.future.push_back(*point);
    }
    plan.timeline_format = first_format(wb, sheet, source->timeline, history->first);
    plan.values_format = first_format(wb, sheet, source->values, history->first);
    plan.sheet_name = wb.next_sheet_name();
    plan.table_name = free_table_name(wb);
    plan.chart_id = wb.next_object_id();
    // The table takes the id after the chart's; the test keeps the sum from wrapping to 0.
    plan.table_id = plan.chart_id == std::numeric_limits<std::uint32_t>::max() ? plan.chart_id : plan.chart_id + 1;

    const std::string& values_name = history->names[1];
    std::vector<std::string> headers = {history->names[0], values_name, "Forecast(" + values_name + ")"};
    if (options->confidence) {
        headers.push_back("Lower Confidence Bound(" + values_name + ")");
        headers.push_back("Upper Confidence Bound(" + values_name + ")");
    }
    // The source headers may clash: two columns named "Sales" give "Sales" and "Sales2", while the
    // third header stays "Forecast(Sales)".
    plan.headers = unique_headers(headers);
    plan.history = std::move(history->pairs);
    plan.fitted = *fitted;
    plan.options = options->arguments();
    plan.confidence = options->confidence;
    plan.statistics = options->statistics;
    plan.chart = options->chart;

    // Both are copied before the transaction, because the builder makes the new sheet the active
    // one.
    const std::size_t left = wb.active_sheet;
    selection::Selection kept = (*doc)->sel;
    const auto at = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<std::size_t, EngineError> {
        return build_forecast_sheet(ctx, plan);
    });
    if (!at) return at.error();
    DocState& state = *session.active_doc();
    // The sheet left keeps the user's selection, as switching sheets does.
    sheet::keep_selection(state, left, std::move(kept));
    // `left` is numbered as before the insert, so the selection is stored first and the new
    // sheet's index is passed on after it.
    const std::array<std::size_t, 1> inserted{*at};
    sheet::insert_sheet_selections(state, inserted);
    return json{{"chart", plan.chart_id},     {"fitted", plan.fitted},    {"history", plan.history.size()},
                {"periods", *periods},        {"sheet", plan.sheet_name}, {"table", plan.table_name}};
}

}  // namespace orlith_engine::cmd::forecast
