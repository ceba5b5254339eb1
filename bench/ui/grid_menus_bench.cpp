/*
 * Times the state work behind the filter menu and one step of the selection glide; nothing is
 * painted. The three filter benchmarks share one list of 100,000 checked values: the first loads
 * state into an empty memory, the second loads and stores it back as later frames do, and the
 * third changes the search and tests each value. The glide benchmark drives a single object with
 * an advancing clock.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orlith_ui/grid/filter_menu_state.h"
#include "orlith_ui/gui/widget_memory.h"
#include "orlith_ui/selection_glide.h"

namespace {

using Items = std::vector<std::pair<std::string, bool>>;

const Items& distinct_values() {
    // Built on the first call and returned by reference afterwards, so later calls format nothing.
    static const Items items = [] {
        Items out;
        for (int i = 0; i < 100'000; ++i) out.emplace_back(fmt::format("Customer Name {}", i), true);
        return out;
    }();
    return items;
}

// Opening the filter menu over 100,000 values: its state, lowered texts made.
void BM_FilterMenuOpen(benchmark::State& state) {
    for (auto _ : state) {
        // A new memory each iteration, so the load never finds state stored under id 1.
        orlith_ui::gui::WidgetMemory memory;
        benchmark::DoNotOptimize(orlith_ui::grid::load_filter_state(memory, 1, distinct_values()));
    }
}
BENCHMARK(BM_FilterMenuOpen)->Unit(benchmark::kMillisecond);

// A later frame's state work: loading, the visible rows and the select-all box, storing.
void BM_FilterMenuFrame(benchmark::State& state) {
    orlith_ui::gui::WidgetMemory memory;
    (void)orlith_ui::grid::load_filter_state(memory, 1, distinct_values());
    for (auto _ : state) {
        auto s = orlith_ui::grid::load_filter_state(memory, 1, distinct_values());
        benchmark::DoNotOptimize(orlith_ui::grid::all_visible_checked(s));
        // The state is moved away here, so it must be read before this line, as the select-all
        // check does.
        orlith_ui::grid::store_filter_state(memory, 1, std::move(s));
    }
}
BENCHMARK(BM_FilterMenuFrame)->Unit(benchmark::kMillisecond);

// One search letter: the needle and every value's visibility.
void BM_FilterMenuSearchLetter(benchmark::State& state) {
    auto s = orlith_ui::grid::filter_state(distinct_values(), "");
    for (auto _ : state) {
        orlith_ui::grid::set_search(s, "9");
        std::size_t shown = 0;
        for (std::size_t i = 0; i < s.items.size(); ++i) shown += orlith_ui::grid::visible(s, i);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_FilterMenuSearchLetter)->Unit(benchmark::kMillisecond);

void BM_SelectionGlideFrame(benchmark::State& state) {
    orlith_ui::selection_glide::SelectionGlide glide;
    orlith_ui::selection_glide::GlideInput in{.range = {{1, 1}, {1, 1}},
                                              .target = {{64, 20}, {128, 40}},
                                              .view = {{0, 0}, {800, 600}}};
    for (auto _ : state) {
        in.now += 0.001;
        in.frame_number += 1;
        // The row cycles through 0 to 63, so the range changes on every frame while the target
        // stays put: frame 63 gives row 63, frame 64 gives row 0.
        in.range.start.row = in.range.end.row = static_cast<std::uint32_t>(in.frame_number % 64);
        benchmark::DoNotOptimize(glide.frame(in));
    }
}
BENCHMARK(BM_SelectionGlideFrame);

}  // namespace
