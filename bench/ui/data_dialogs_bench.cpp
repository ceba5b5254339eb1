#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "orlith_ui/dialogs/validation.h"
#include "orlith_ui/sheet_app.h"

namespace {

constexpr std::uint32_t RULES = 10'000;

// A sheet of 10,000 one-cell rules down column A; the active cell is `row` of column `col`.
orlith_ui::SheetApp& app_of_many_rules(std::uint32_t row, std::uint32_t col) {
    static orlith_ui::SheetApp app = [] {
        auto made = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
        made.session.new_workbook();
        auto& book = made.session.active_doc()->wb.make_mut();
        auto& rules = book.sheet_mut(book.active_sheet)->validations;
        for (std::uint32_t i = 0; i < RULES; ++i) {
            orlith_model::features::Validation rule;
            rule.ranges = {orlith_core::addr::RangeRef{{i, 0}, {i, 0}}};
            rule.kind = orlith_model::features::ValidationKind::Whole;
            rule.f1 = "1";
            rule.f2 = "10";
            rules.push_back(std::move(rule));
        }
        return made;
    }();
    app.session.active_doc()->sel = orlith_engine::selection::Selection::at({row, col});
    return app;
}

// Opening the dialog: the last rule covers the active cell (range 0), or none does (range 1).
void validation_defaults_of_many_rules(benchmark::State& state) {
    const bool covered = state.range(0) == 0;
    auto& app = app_of_many_rules(RULES - 1, covered ? 0 : 1);
    state.SetLabel(covered ? "last rule covers" : "no rule covers");
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::dialogs::validation_defaults(app));
}
BENCHMARK(validation_defaults_of_many_rules)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The field list every frame rebuilds, with its heap allocations per call.
void validation_fields_per_frame(benchmark::State& state) {
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::dialogs::data_validation_fields("date", "between"));
    state.counters["allocs/call"] =
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(validation_fields_per_frame);

}  // namespace
