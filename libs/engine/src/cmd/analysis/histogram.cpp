#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/order.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

constexpr std::size_t MAX_EDGES = 100'000;
constexpr double MAX_AUTO_BINS = 1000;

// Every cell of the range as data, the top-left one left out with labels;
// blanks skipped.
Read<std::vector<double>> range_numbers(const Session& session, const nlohmann::json& params,
                                        std::initializer_list<std::string_view> keys, bool labels) {
    const auto input = input_range(session, params, keys);
    if (!input) return input.error();
    auto columns = variables(session, input->sheet, input->range, false, false, [](std::size_t) { return ""; });
    if (!columns) return columns.error();
    std::vector<Value> values;
    for (Var& column : *columns) values.insert(values.end(), column.values.begin(), column.values.end());
    if (labels) values.erase(values.begin());
    return numbers(values, true);
}

bool given_bins(const nlohmann::json& params) {
    auto chosen = str_param(params, "bins");
    if (!chosen) chosen = str_param(params, "binRange");
    return chosen && !orlith_core::utf8::trim(*chosen).empty();
}

// floor(sqrt(n)) bins between the extremes, each edge's product taken first.
Read<std::vector<double>> automatic_edges(const std::vector<double>& data) {
    if (data.empty()) return user_message("The input range holds no numbers.");
    const auto [lo_at, hi_at] = std::minmax_element(data.begin(), data.end());
    const double lo = *lo_at;
    const double hi = *hi_at;
    if (lo == hi) return std::vector<double>{lo};
    const double b = std::clamp(std::floor(std::sqrt(static_cast<double>(data.size()))), 1.0, MAX_AUTO_BINS);
    std::vector<double> edges;
    for (double j = 0; j <= b; ++j) edges.push_back(lo + (j * (hi - lo)) / b);
    return edges;
}

struct Row {
    Value label;
    std::size_t count = 0;
};

void write_table(Grid& grid, std::uint32_t col, const std::vector<Row>& rows, bool cumulative, std::size_t n) {
    grid.txt(0, col, "Bin");
    grid.txt(0, col + 1, "Frequency");
    if (cumulative) grid.txt(0, col + 2, "Cumulative %");
    std::size_t running = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<std::uint32_t>(i + 1);
        grid.put(row, col, rows[i].label);
        grid.num(row, col + 1, static_cast<double>(rows[i].count));
        if (!cumulative) continue;
        running += rows[i].count;
        grid.put(row, col + 2,
                 n == 0 ? Value::error(CellError::Div0)
                        : report_number(static_cast<double>(running) / static_cast<double>(n)));
        grid.percent.emplace_back(row, col + 2);
    }
}

}  // namespace

Read<Grid> histogram(Session& session, const nlohmann::json& params) {
    const bool labels = flag(params, "labels");
    const auto data = range_numbers(session, params, {"range", "input"}, labels);
    if (!data) return data.error();
    const auto edges = given_bins(params) ? range_numbers(session, params, {"bins", "binRange"}, labels)
                                          : automatic_edges(*data);
    if (!edges) return edges.error();
    if (edges->empty()) return user_message("The bin range holds no numbers.");
    if (edges->size() > MAX_EDGES)
        return bad(ANALYSIS_ID, "too many bins (" + std::to_string(MAX_EDGES) + " at most)");

    const std::vector<double> sorted = orlith_functions::stat::sorted(*edges);
    const std::vector<std::size_t> counts = orlith_functions::stat::frequency(*data, sorted);
    std::vector<Row> rows;
    rows.reserve(counts.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) rows.push_back(Row{report_number(sorted[i]), counts[i]});
    rows.push_back(Row{Value::from("More"), counts.back()});

    Grid grid;
    const bool cumulative = flag(params, "cumulative");
    write_table(grid, 0, rows, cumulative, data->size());
    if (flag(params, "pareto")) {
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
        write_table(grid, cumulative ? 3 : 2, rows, cumulative, data->size());
    }
    return grid;
}

}  // namespace orlith_engine::cmd::analysis
