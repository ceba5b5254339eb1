// The XML layer on the 43 MB sheet part of values_1m.xlsx (100,000 rows of ten cells):
// the tokenizer alone, and parse_streaming fed in 64 KiB chunks with each row dropped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "alloc_counter.h"
#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/tokenizer.h"
#include "workbooks.h"

namespace ox = orlith_xlsx::xml;

namespace {

// The inflated sheet part of values_1m.xlsx.
const std::string& sheet_part() {
    static const std::string text = orlith_bench::workbook_file("values_1m_sheet1.xml");
    return text;
}

// The part handed out in chunks, as an inflating ZIP entry gives it.
class MemorySource : public ox::Source {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    orlith_core::Result<std::size_t, orlith_xlsx::IoError> read(std::span<char> buf) override {
        const std::size_t n = std::min({CHUNK, buf.size(), bytes_.size() - pos_});
        std::memcpy(buf.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    static constexpr std::size_t CHUNK = 64 * 1024;
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void BM_TokenizeSheet(benchmark::State& state) {
    const std::string& text = sheet_part();
    std::size_t events = 0;
    for (auto _ : state) {
        ox::Tokenizer tokens(text);
        ox::Event ev;
        while (tokens.next(ev) && ev.kind != ox::EventKind::Eof) ++events;
    }
    benchmark::DoNotOptimize(events);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokenizeSheet)->Unit(benchmark::kMillisecond);

void BM_ParseStreamingSheet(benchmark::State& state) {
    const std::string& text = sheet_part();
    constexpr std::size_t WARM = 1000;  // rows before allocations are counted
    std::size_t rows = 0;
    std::size_t counted_rows = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        MemorySource source(text);
        std::size_t row = 0;
        std::size_t warm_allocations = 0;
        const auto root = ox::parse_streaming(
            source, {"row"},
            [&](ox::El&& el) -> orlith_core::Result<void, orlith_xlsx::IoError> {
                benchmark::DoNotOptimize(el.children.size());
                if (++row == WARM) warm_allocations = orlith_bench::allocations();
                return {};
            });
        if (!root) state.SkipWithError(root.error().display().c_str());
        allocations += orlith_bench::allocations() - warm_allocations;
        counted_rows += row - WARM;
        rows += row;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["allocs/row warm"] = static_cast<double>(allocations) / static_cast<double>(counted_rows);
}
BENCHMARK(BM_ParseStreamingSheet)->Unit(benchmark::kMillisecond);

}  // namespace
