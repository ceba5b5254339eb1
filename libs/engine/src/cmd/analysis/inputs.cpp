#include "orlith_engine/cmd/analysis/inputs.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/analysis/grid.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::analysis {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

namespace {

constexpr std::uint64_t MAX_INPUT_CELLS = 1'000'000;
constexpr std::size_t MAX_VARIABLES = 256;

EngineError non_numeric() { return user_message("Input range contains non-numeric data."); }

bool ascii_lower_starts_with(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (orlith_core::utf8::ascii_lower(text[i]) != prefix[i]) return false;
    return true;
}

std::string label_text(const Value& value) {
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

// The only variable of a range one row high or one column wide.
Read<Var> one_line(const Session& session, const json& params, std::initializer_list<std::string_view> keys,
                   std::string_view default_name) {
    const auto input = input_range(session, params, keys);
    if (!input) return input.error();
    const RangeRef& r = input->range;
    const bool wide = r.end.col > r.start.col;
    if (wide && r.end.row > r.start.row) return user_message("Input range must be a single row or column.");
    auto vars = variables(session, input->sheet, r, wide, flag(params, "labels"),
                          [&](std::size_t) { return std::string(default_name); });
    if (!vars) return vars.error();
    return std::move(vars->front());
}

}  // namespace

std::optional<double> num(const json& params, std::string_view key) {
    const json* value = param_value(params, key);
    if (!value) return std::nullopt;
    std::optional<double> x;
    if (value->is_number()) {
        x = value->get<double>();
    } else if (value->is_string()) {
        x = percent_text_number(value->get_ref<const std::string&>());
    }
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

bool flag(const json& params, std::string_view key) {
    const json* value = param_value(params, key);
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    if (!value->is_string()) return false;
    const std::string& text = value->get_ref<const std::string&>();
    return text == "1" || (text.size() == 4 && ascii_lower_starts_with(text, "true"));
}

std::optional<std::string> text(const json& params) {
    auto chosen = str_param(params, "output");
    if (!chosen) chosen = str_param(params, "outputRange");
    if (!chosen) return std::nullopt;
    const std::string_view trimmed = orlith_core::utf8::trim(*chosen);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

Read<whatif::SheetRange> input_range(const Session& session, const json& params,
                                     std::initializer_list<std::string_view> keys) {
    std::optional<std::string_view> chosen;
    for (std::string_view key : keys) {
        chosen = str_param(params, key);
        if (chosen) break;
    }
    const std::string_view trimmed = chosen ? orlith_core::utf8::trim(*chosen) : std::string_view();
    if (trimmed.empty()) return bad(ANALYSIS_ID, "missing " + backquoted(*keys.begin()) + " (the input range)");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    auto range = whatif::parse_range(*doc.value()->wb, trimmed, ANALYSIS_ID);
    if (!range) return range.error();
    const RangeRef& r = range->range;
    if ((std::uint64_t{r.end.row} - r.start.row + 1) * (std::uint64_t{r.end.col} - r.start.col + 1) > MAX_INPUT_CELLS)
        return bad(ANALYSIS_ID, "the input range is too large (" + std::to_string(MAX_INPUT_CELLS) + " cells at most)");
    return range;
}

bool by_rows(const json& params) {
    const auto grouped = str_param(params, "groupedBy");
    return grouped && ascii_lower_starts_with(*grouped, "row");
}

Read<std::vector<Var>> variables(const Session& session, std::size_t sheet_index, const RangeRef& rect, bool rows,
                                 bool labels, const std::function<std::string(std::size_t)>& default_name) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::sheet::Sheet* sheet = doc.value()->wb->sheet(sheet_index);
    if (!sheet) return EngineError(EngineError::NoWorkbook{});
    const std::uint32_t count = rows ? rect.end.row - rect.start.row + 1 : rect.end.col - rect.start.col + 1;
    const std::uint32_t length = rows ? rect.end.col - rect.start.col + 1 : rect.end.row - rect.start.row + 1;
    std::vector<Var> vars(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Var& var = vars[i];
        var.name = default_name(i);
        var.values.reserve(length);
        for (std::uint32_t k = 0; k < length; ++k)
            var.values.push_back(rows ? sheet->value(rect.start.row + i, rect.start.col + k)
                                      : sheet->value(rect.start.row + k, rect.start.col + i));
        if (!labels) continue;
        std::string name = label_text(var.values.front());
        if (!orlith_core::utf8::trim(name).empty()) var.name = std::move(name);
        var.values.erase(var.values.begin());
    }
    return vars;
}

Read<std::vector<double>> numbers(const std::vector<Value>& values, bool skip_blanks) {
    std::vector<double> xs;
    xs.reserve(values.size());
    for (const Value& value : values) {
        if (value.is_number())
            xs.push_back(value.as_number());
        else if (!value.is_empty() || !skip_blanks)
            return non_numeric();
    }
    return xs;
}

Read<std::vector<double>> series(const Session& session, const json& params) {
    const auto var = one_line(session, params, {"range", "input"}, "");
    if (!var) return var.error();
    return numbers(var->values, false);
}

Read<Var> single(const Session& session, const json& params, std::string_view key, std::string_view default_name) {
    return one_line(session, params, {key}, default_name);
}

Read<TwoSamples> two_samples(const Session& session, const json& params, bool skip_blanks) {
    auto first = single(session, params, "range1", "Variable 1");
    if (!first) return first.error();
    auto second = single(session, params, "range2", "Variable 2");
    if (!second) return second.error();
    auto xs = numbers(first->values, skip_blanks);
    if (!xs) return xs.error();
    auto ys = numbers(second->values, skip_blanks);
    if (!ys) return ys.error();
    if (xs->size() < 2 || ys->size() < 2) return user_message("Each input range needs at least two numbers.");
    return TwoSamples{std::move(first).value(), std::move(second).value(), std::move(xs).value(),
                      std::move(ys).value()};
}

Read<std::vector<NamedNumbers>> matrix_vars(const Session& session, const json& params) {
    const auto input = input_range(session, params, {"range", "input"});
    if (!input) return input.error();
    const RangeRef& r = input->range;
    const bool rows = by_rows(params);
    const std::uint64_t count = rows ? r.end.row - r.start.row + 1 : r.end.col - r.start.col + 1;
    if (count > MAX_VARIABLES)
        return bad(ANALYSIS_ID, "too many variables (" + std::to_string(MAX_VARIABLES) + " at most)");
    auto vars = variables(session, input->sheet, r, rows, flag(params, "labels"),
                          [](std::size_t i) { return "Column " + std::to_string(i + 1); });
    if (!vars) return vars.error();
    std::vector<NamedNumbers> out;
    out.reserve(vars->size());
    for (Var& var : *vars) {
        auto xs = numbers(var.values, false);
        if (!xs) return xs.error();
        out.emplace_back(std::move(var.name), std::move(xs).value());
    }
    return out;
}

Read<std::vector<Var>> range_vars(const Session& session, const json& params) {
    const auto input = input_range(session, params, {"range", "input"});
    if (!input) return input.error();
    return variables(session, input->sheet, input->range, by_rows(params), flag(params, "labels"),
                     [](std::size_t i) { return "Column" + std::to_string(i + 1); });
}

void pair_row(Grid& grid, std::uint32_t row, std::string_view label, Value left, Value right) {
    grid.txt(row, 0, label);
    grid.put(row, 1, std::move(left));
    grid.put(row, 2, std::move(right));
}

}  // namespace orlith_engine::cmd::analysis
