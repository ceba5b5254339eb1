#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "body_frame.h"
#include "headless_imgui.h"
#include "orlith_ui/credits/credits.h"
#include "orlith_ui/dialogs/dialog.h"

namespace {

namespace credits = orlith_ui::credits;

// 10,000 contributors with spread-out numbers, names of mixed case, a third
// without a real name and a tenth without a first commit.
credits::Data many_contributors() {
    credits::Data data;
    data.total_commits = 1'000'000;
    std::uint64_t seed = 88172645463325252ull;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 10'000; ++i) {
        credits::Contributor c;
        c.username = (i % 2 ? "User" : "user") + std::to_string(next() % 100'000);
        if (i % 3 != 0) c.real_name = "Person " + std::to_string(next() % 5'000);
        c.display_name = "Display " + std::to_string(i);
        if (i % 10 != 0) c.first_commit = "2026-" + std::to_string(10 + next() % 3) + "-10T00:00:00Z";
        c.last_commit = "2026-12-" + std::to_string(10 + next() % 20) + "T00:00:00Z";
        c.merged_prs = next() % 50;
        c.commits = next() % 400;
        c.lines_added = next() % 100'000;
        c.lines_deleted = next() % 100'000;
        data.contributors.push_back(std::move(c));
    }
    return data;
}

// Argument: the sort key; the name mode is "Real name", so most names fall back.
void BM_CreditsSort10k(benchmark::State& state) {
    const credits::Data data = many_contributors();
    const auto key = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(credits::sorted(data.contributors, credits::NameMode::RealName, key, false));
}
BENCHMARK(BM_CreditsSort10k)->Arg(0)->Arg(2)->Arg(5)->Arg(8)->Unit(benchmark::kMicrosecond);

// A whole frame of the Contributors page over 10,000 records; argument 1 the table, 0 the grab bag.
void BM_ContributorsPageFrame10k(benchmark::State& state) {
    HeadlessImGui imgui;
    orlith_ui::gui::Context ctx;
    const credits::Data data = many_contributors();
    ctx.memory.kept<credits::View>(credits::VIEW_ID).table = state.range(0) != 0;
    std::vector<orlith_ui::dialogs::Item> items;
    const auto draw = [&](orlith_ui::gui::Surface ui) {
        items.clear();
        credits::contributors_ui(ui, data, items);
    };
    body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_ContributorsPageFrame10k)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
