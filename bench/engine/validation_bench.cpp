#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using orlith_bench::session_of;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::features::CfOperator;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_model::workbook::Workbook;

Validation rule(std::string_view over, ValidationKind kind, std::string f1, std::optional<std::string> f2) {
    Validation r;
    r.ranges = {*RangeRef::parse(over)};
    r.kind = kind;
    r.op = CfOperator::Between;
    r.f1 = std::move(f1);
    r.f2 = std::move(f2);
    r.allow_blank = r.show_error = true;
    return r;
}

// 1,000,000 numbers in A1:J100000 under one Whole rule between 1 and 10,
// whose bounds are constants or, with `cells`, absolute references to L1 and L2.
Workbook million_cells(bool cells) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col) sheet.set_value(row, col, Value::number((row + col) % 13));
    sheet.set_value(0, 11, Value::number(1));
    sheet.set_value(1, 11, Value::number(10));
    sheet.validations = {cells ? rule("A1:J100000", ValidationKind::Whole, "$L$1", "$L$2")
                               : rule("A1:J100000", ValidationKind::Whole, "1", "10")};
    return book;
}

// One entry checked per iteration, at cells spread over the sheet, each
// differing from the cell's value so that formulas read a trial copy.
void check_entry(benchmark::State& state) {
    const Workbook book = million_cells(state.range(0) != 0);
    std::uint32_t row = 0;
    for (auto _ : state) {
        row = (row + 7919) % 100'000;
        benchmark::DoNotOptimize(orlith_engine::cmd::data::check_validation(book, 0, row, 3, "11"));
    }
}
BENCHMARK(check_entry)->ArgName("cell_bounds")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// "peak_MiB" is the resident set the command added.
void run_command(benchmark::State& state, Session& s, const char* id, const nlohmann::json& params) {
    long peak = 0;
    for (auto _ : state) {
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        auto done = s.execute(id, params);
        if (!done) state.SkipWithError(done.error().message().c_str());
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
        state.PauseTiming();
        if (s.active_doc()->undo.size() > 0) (void)s.execute("edit.undo", nlohmann::json::object());
        s.active_doc()->redo.clear();
        s.journal.clear();
        benchmark::DoNotOptimize(done);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

// 100,000 numbers in A1:A100000 under a Whole rule between 1 and 10; about
// one in three fails.
void circle_whole(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row) sheet.set_value(row, 0, Value::number(row % 15));
    sheet.validations = {rule("A1:A100000", ValidationKind::Whole, "1", "10")};
    Session s = session_of(std::move(book));
    run_command(state, s, "data.circleInvalid", nlohmann::json::object());
}
BENCHMARK(circle_whole)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100,000 texts under a List rule of 1,000 literal items; one in ten is not listed.
void circle_list(benchmark::State& state) {
    std::string items;
    for (int i = 0; i < 1000; ++i) items += (i ? "," : "") + std::string("item") + std::to_string(i);
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        sheet.set_value(row, 0, Value::from((row % 10 ? "ITEM" : "other") + std::to_string(row % 1000)));
    sheet.validations = {rule("A1:A100000", ValidationKind::List, items, std::nullopt)};
    Session s = session_of(std::move(book));
    run_command(state, s, "data.circleInvalid", nlohmann::json::object());
}
BENCHMARK(circle_list)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new rule over A1:A20000 on a sheet with 10,000 rules with a relative
// formula: one-cell rules in column A, which all go, or (with `anchors`) rules
// over A:B of one row, which all lose their anchor and are re-based. Undone untimed.
void add_rule_among_many(benchmark::State& state) {
    const bool anchors = state.range(0) != 0;
    Workbook book = Workbook::make();
    auto& rules = book.sheet_mut(0)->validations;
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        const std::string n = std::to_string(2 * i + 1);
        rules.push_back(rule("A" + n + (anchors ? ":B" + n : ""), ValidationKind::Whole, "C" + n + ">0", std::nullopt));
    }
    Session s = session_of(std::move(book));
    run_command(state, s, "data.validation",
                {{"range", "A1:A20000"}, {"type", "whole"}, {"formula1", "1"}, {"formula2", "10"}});
}
BENCHMARK(add_rule_among_many)->ArgName("anchors")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
