// Kept content on save: a workbook holding 200 kept embeddings of 1 MiB each (their
// bytes go to the archive shared, so the peak stays near input plus output, and deflate
// dominates the time); and the chart-sheet test over one 64 MiB chart part.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlith_xlsx/passthrough/chart_sheets.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace {

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedRel;
using orlith_model::workbook::Workbook;

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // KiB to MiB. The value only rises during the process, so a reading includes the peak of
    // whatever ran earlier.
    return double(usage.ru_maxrss) / 1024.0;
}

// Bytes that deflate only a little, so writing them costs real compression.
std::string noise(std::size_t n, std::uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        seed = seed * 1'664'525u + 1'013'904'223u;
        // The whole top byte is kept, so the output spans all 256 values, and the multiplier's
        // weak low bits are left out.
        c = char(seed >> 24);
    }
    return out;
}

void BM_SaveKeptEmbeddings(benchmark::State& state) {
    // Taken before the embeddings are built, because the later peak includes them: the two
    // counters together show how far building and saving raised the mark.
    const double before = peak_rss_mib();
    constexpr int COUNT = 200;
    auto book = Workbook::make();
    auto kept = std::make_shared<Preserved>();
    for (int i = 0; i < COUNT; ++i) {
        const std::string name = "xl/embeddings/oleObject" + std::to_string(i) + ".bin";
        // The relationship and the part below are tied by the same name string. For i = 3 both say
        // xl/embeddings/oleObject3.bin, and the id is rO3.
        kept->rels.push_back(PreservedRel{"rO" + std::to_string(i), "urn:t/oleObject", name, false});
        kept->parts.push_back(PreservedPart{name, "application/vnd.openxmlformats-officedocument.oleObject", {},
                                            orlith_xlsx::passthrough::shared_bytes(noise(1 << 20, std::uint32_t(i)))});
    }
    book.sheet_mut(0)->preserved = kept;
    // Lives outside the loop because the counters are set after it; it stays 0 when the save
    // fails.
    std::size_t output = 0;
    for (auto _ : state) {
        auto bytes = orlith_xlsx::write::write_xlsx(book, {});
        if (!bytes) {
            state.SkipWithError(bytes.error().display().c_str());
            break;
        }
        output = bytes->size();
    }
    // The count doubles as a size in MiB because each embedding is exactly 1 << 20 bytes.
    state.counters["input_MiB"] = double(COUNT);
    state.counters["output_MiB"] = double(output) / 1048576.0;
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}
// The iteration count is fixed at one, so the library does not repeat the save while looking for a
// stable time.
BENCHMARK(BM_SaveKeptEmbeddings)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 64 MiB chart part of series that each name two ranges.
const std::string& chart_part() {
    // Built on the first call and kept for the life of the program, so both benchmarks below read
    // the same text and the views they take of it stay valid.
    static const std::string chart = [] {
        std::string text = "<c:chartSpace xmlns:c=\"urn:c\"><c:chart><c:plotArea>";
        // The size is tested before a series is appended, so the text passes 67,108,864 bytes by
        // less than one series, plus the closing tags.
        while (text.size() < (std::size_t(64) << 20)) {
            // One range names its sheet in quotes, since the name has a space, and the other
            // without, so both spellings are met in each series.
            text += "<c:ser><c:idx val=\"0\"/><c:tx><c:strRef><c:f>'Q1 Data'!$B$1</c:f></c:strRef></c:tx><c:val>"
                    "<c:numRef><c:f>Data!$B$2:$B$9</c:f><c:numCache><c:ptCount val=\"2\"/><c:pt idx=\"0\">"
                    "<c:v>1.5</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>";
        }
        return text + "</c:plotArea></c:chart></c:chartSpace>";
    }();
    return chart;
}

// The pull tokenizer alone over the chart part, for comparison: the check below reads
// tags and plain text without its events.
void BM_ChartTokens(benchmark::State& state) {
    const std::string& chart = chart_part();
    std::size_t events = 0;
    for (auto _ : state) {
        // A tokenizer is used up by one pass, so each iteration starts a new one over the same
        // text. The event count runs on over all iterations and serves only to keep the loop from
        // being optimised away.
        orlith_xlsx::xml::Tokenizer tokens(chart);
        orlith_xlsx::xml::Event ev;
        while (tokens.next(ev) && ev.kind != orlith_xlsx::xml::EventKind::Eof) ++events;
    }
    benchmark::DoNotOptimize(events);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(chart_part().size()));
}
BENCHMARK(BM_ChartTokens)->Unit(benchmark::kMillisecond);

void BM_ChartSheetUsable(benchmark::State& state) {
    const std::string& chart = chart_part();
    auto book = Workbook::make();
    // The two sheets carry the names used by the chart's formulas, Data and Q1 Data, so both
    // ranges point into this workbook. Renaming one here without changing chart_part would alter
    // what the check meets.
    book.sheet_mut(0)->name = "Data";
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Q1 Data"));
    Preserved kept;
    // The parts form a chain: the sheet record names rC, rC leads to the chartsheet part, and that
    // part's own relationship d leads to the 64 MiB chart. The names have to agree at each step
    // for the chart to be reached.
    kept.rels = {PreservedRel{"rC", "urn:t/chartsheet", "xl/chartsheets/sheet1.xml", false}};
    kept.parts = {PreservedPart{"xl/chartsheets/sheet1.xml", "x", {{"d", "urn:t/chart", "xl/charts/chart1.xml", false}},
                                orlith_xlsx::passthrough::shared_bytes("<chartsheet/>")},
                  PreservedPart{"xl/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
                                {}, orlith_xlsx::passthrough::shared_bytes(chart)}};
    const orlith_model::preserved::PreservedSheet sheet{"Chart1", "rC", 0, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(orlith_xlsx::passthrough::chart_sheet_usable(book, kept, sheet));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(chart.size()));
}
BENCHMARK(BM_ChartSheetUsable)->Unit(benchmark::kMillisecond);

}  // namespace
