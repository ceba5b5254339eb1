/*
 * Measures the time and heap allocations of recording icons into a Painter, once for each icon and
 * once for the whole catalogue. Both benchmarks read the allocation counter on either side of the
 * painting and report the average per iteration as allocs. Beside it, kept estimates how many
 * blocks the finished shapes still own, so the two can be compared.
 */
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/icons/icon.h"

namespace {

namespace gui = orlith_ui::gui;
namespace icons = orlith_ui::icons;

const gui::Rect CLIP{{0, 0}, {1600, 1000}};
const gui::Rgba INK = gui::Rgba::opaque(0x242424);

// Places icons eleven to a row with a gap of 4. At side 16, number 13 falls in column 2 of row 1,
// so its corner is at x = 40, y = 20.
gui::Rect cell(int number, float side) {
    const float x = static_cast<float>(number % 11) * (side + 4), y = static_cast<float>(number / 11) * (side + 4);
    return {{x, y}, {x + side, y + side}};
}

// The heap blocks the recorded shapes own: point lists, triangulations and long texts.
std::size_t kept_blocks(const gui::Painter& painter) {
    // Blocks are counted by the kind of shape, not measured. A text of up to 15 bytes is taken to
    // fit inside its string object and counts as none.
    std::size_t blocks = 0;
    for (const auto& shape : painter.shapes()) {
        if (std::holds_alternative<gui::shape::Path>(shape.kind)) blocks += 1;
        if (std::holds_alternative<gui::shape::Polygon>(shape.kind)) blocks += 2;
        if (const auto* t = std::get_if<gui::shape::Text>(&shape.kind)) blocks += t->text.size() > 15;
    }
    return blocks;
}

// One icon at 16 points into a painter whose list keeps its capacity.
void BM_PaintIcon(benchmark::State& state) {
    const auto icon = static_cast<icons::Icon>(state.range(0));
    gui::Painter painter(CLIP);
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Emptied before the counter is read, so clearing the last icon is not counted as
        // painting.
        painter.replace(0, painter.len(), {});
        const std::size_t before = orlith_bench::allocations();
        icons::paint(painter, cell(0, 16), icon, INK);
        allocations += orlith_bench::allocations() - before;
        benchmark::DoNotOptimize(painter.shapes().data());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
    state.counters["kept"] = static_cast<double>(kept_blocks(painter));
}
// Both ends of the range are included, hence the minus one.
BENCHMARK(BM_PaintIcon)->DenseRange(0, icons::ICON_COUNT - 1);

// The whole catalogue at 16 points into a fresh recording painter, as a frame would.
void BM_PaintAllIconsAt16(benchmark::State& state) {
    std::size_t allocations = 0, kept = 0;
    for (auto _ : state) {
        // Read before the painter is made, so the growth of its shape list is counted too.
        const std::size_t before = orlith_bench::allocations();
        gui::Painter painter(CLIP);
        for (int number = 0; number < icons::ICON_COUNT; ++number)
            icons::paint(painter, cell(number, 16), static_cast<icons::Icon>(number), INK);
        allocations += orlith_bench::allocations() - before;
        // Overwritten on each pass, so it stands for one catalogue, and taken here because the
        // painter ends with the iteration.
        kept = kept_blocks(painter);
        benchmark::DoNotOptimize(painter.shapes().data());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * icons::ICON_COUNT);
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_PaintAllIconsAt16);

}  // namespace
