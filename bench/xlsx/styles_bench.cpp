// The styles part at scale: 65,000 distinct cell formats read and written, and the
// differential-format list under 100,000 requests over 1,000 distinct styles.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/styles/dxfs.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/styles/write.h"
#include "orlith_xlsx/xml/parse.h"

namespace st = orlith_model::style;
namespace os = orlith_xlsx::styles;

namespace {

// Distinct styles of the kinds a large workbook has: fill and font colours, borders and
// a handful of custom number formats.
st::Style style_number(std::uint32_t i) {
    st::Style s;
    // The fill colour alone makes each style distinct: i * 7 reaches 454,993 for the last style of
    // the big book, which still fits in 24 bits. The properties below repeat in cycles.
    s.fill = {st::PatternType::Solid, st::Color::Rgb(i * 7), st::Color::Auto()};
    s.font.color = st::Color::Rgb(i % 997);
    s.font.bold = i % 3 == 0;
    if (i % 2 == 0) s.borders.left = {st::BorderStyle::Thin, st::Color::Theme(static_cast<std::uint8_t>(i % 12), 0)};
    // Since i is a multiple of 5 here, i % 10 is 0 or 5, so there are two formats: one decimal for
    // i = 10, six for i = 5.
    if (i % 5 == 0) s.num_fmt = st::NumFmt("#,##0." + std::string(i % 10 + 1, '0'));
    if (i % 7 == 0) s.align.h = st::HAlign::Center;
    return s;
}

const orlith_model::workbook::Workbook& big_book() {
    static const auto book = [] {
        auto b = orlith_model::workbook::Workbook::make();
        // Starts at 1, so 64,999 styles are added to what a new workbook already holds.
        for (std::uint32_t i = 1; i < 65'000; ++i) b.styles.intern(style_number(i));
        return b;
    }();
    return book;
}

// The text the read benchmarks work on comes from our own writer, made once on first use and
// shared by them.
const std::string& big_part() {
    static const std::string text = os::write_styles(big_book(), {}, {}).text;
    return text;
}

void BM_WriteStyles65k(benchmark::State& state) {
    const auto& book = big_book();
    for (auto _ : state) benchmark::DoNotOptimize(os::write_styles(book, {}, {}));
}
BENCHMARK(BM_WriteStyles65k)->Unit(benchmark::kMillisecond);

void BM_ReadStyles65k(benchmark::State& state) {
    // Parsed before the loop, so the figure covers only the step from tree to records; the run
    // below adds the parsing, and the difference is its cost.
    const auto root = orlith_xlsx::xml::parse(big_part());
    for (auto _ : state) benchmark::DoNotOptimize(os::read_styles(*root, {}));
    // One more read, outside the timing, just to get the number of formats.
    state.counters["formats"] = static_cast<double>(os::read_styles(*root, {}).cell_xfs.size());
}
BENCHMARK(BM_ReadStyles65k)->Unit(benchmark::kMillisecond);

// The part's text to the style records, parsing included.
void BM_ParseAndReadStyles65k(benchmark::State& state) {
    const std::string& text = big_part();
    for (auto _ : state) benchmark::DoNotOptimize(os::read_styles(*orlith_xlsx::xml::parse(text), {}));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndReadStyles65k)->Unit(benchmark::kMillisecond);

void BM_DxfId100kOver1k(benchmark::State& state) {
    std::vector<st::Style> styles;
    for (std::uint32_t i = 0; i < 1'000; ++i) styles.push_back(style_number(i));
    for (auto _ : state) {
        // The list starts empty in each pass, so each pass meets 1,000 new styles and 99,000
        // repeats.
        os::Dxfs dxfs;
        // 7919 shares no factor with 1,000, so each block of 1,000 requests asks for each style
        // once, in scattered order: 0, 919, 838 and so on.
        for (std::uint32_t i = 0; i < 100'000; ++i) benchmark::DoNotOptimize(os::dxf_id(dxfs, styles[(i * 7919) % 1'000]));
    }
}
BENCHMARK(BM_DxfId100kOver1k)->Unit(benchmark::kMillisecond);

}  // namespace
