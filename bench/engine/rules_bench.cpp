#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/cond_format.h"

namespace {

using orlith_bench::session_of;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::features::CfOperator;
using orlith_model::features::CfRule;
using orlith_model::features::CondFormat;
using orlith_model::features::RuleStyle;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t RULES = 10'000;

// Rule i covers A{i}:B{i} and D{i}, each with its own operand and a shared fill.
Session sheet_of_rules() {
    Workbook book = Workbook::make();
    Style fill;
    fill.fill.pattern = PatternType::Solid;
    fill.fill.fg = Color::Rgb(0xFFC7CE);
    const RuleStyle look{orlith_core::Shared<Style>(fill)};
    auto& rules = book.sheet_mut(0)->cond_formats;
    rules.reserve(RULES);
    for (std::uint32_t row = 0; row < RULES; ++row) {
        CondFormat format;
        format.ranges = {RangeRef{CellRef{row, 0}, CellRef{row, 1}}, RangeRef{CellRef{row, 3}, CellRef{row, 3}}};
        format.rule = CfRule::CellIs{CfOperator::Greater, std::to_string(row), std::nullopt, look};
        format.priority = row + 1;
        rules.push_back(std::move(format));
    }
    return session_of(std::move(book));
}

// One command per run through execution and the transaction, undone untimed between runs.
void run_undone(benchmark::State& state, Session& session, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// Half the rules lose their first range; none goes.
void clear_rules_from_half(benchmark::State& state) {
    Session session = sheet_of_rules();
    run_undone(state, session, "home.clearRules", {{"range", "B1:B5000"}});
}
BENCHMARK(clear_rules_from_half)->Unit(benchmark::kMillisecond)->Iterations(20);

// Every rule goes.
void clear_rules_of_sheet(benchmark::State& state) {
    Session session = sheet_of_rules();
    run_undone(state, session, "home.clearRules", {{"sheet", true}});
}
BENCHMARK(clear_rules_of_sheet)->Unit(benchmark::kMillisecond)->Iterations(20);

// The listing, each rule with its whole format, as the rule manager asks for
// it; the caller frees the result, untimed here and timed in the next one.
void list_rules(benchmark::State& state) {
    Session session = sheet_of_rules();
    for (auto _ : state) {
        auto listed = session.execute("home.manageRules", nlohmann::json::object());
        if (!listed) state.SkipWithError(listed.error().message().c_str());
        state.PauseTiming();
        listed = nlohmann::json();
        state.ResumeTiming();
    }
}
BENCHMARK(list_rules)->Unit(benchmark::kMillisecond)->Iterations(10);

void list_rules_and_free(benchmark::State& state) {
    Session session = sheet_of_rules();
    for (auto _ : state) {
        auto listed = session.execute("home.manageRules", nlohmann::json::object());
        if (!listed) state.SkipWithError(listed.error().message().c_str());
    }
}
BENCHMARK(list_rules_and_free)->Unit(benchmark::kMillisecond)->Iterations(10);

// A link on an empty cell of a sheet holding 1,000,000 numbers (A1:J100000).
void link_on_large_sheet(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col) sheet.set_value(row, col, Value::number(row + col));
    Session session = session_of(std::move(book));
    run_undone(state, session, "insert.link", {{"cell", "L5"}, {"target", "https://example.com"}});
}
BENCHMARK(link_on_large_sheet)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
