// The workbook reader against hostile shapes: 65,536 sheet elements naming one empty
// part (every one read again, every name "A" numbered), a million whole-row column
// records, and 100,000 hyperlink elements on whole columns.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Failures to add a part are ignored, and a failed finish returns no bytes, so a broken setup
// shows up only when the result is opened or read.
std::vector<std::uint8_t> zipped(const Parts& parts) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) (void)zip.add(name, text);
    auto bytes = std::move(zip).finish();
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
}

std::string repeated(std::string_view item, std::size_t n) {
    std::string out;
    // The exact final length is reserved, so even a million copies are appended without moving the
    // text.
    out.reserve(item.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += item;
    return out;
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // KiB to MiB on Linux, for the process as a whole, so benchmarks run earlier count as well.
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ManySheetsOnOnePart(benchmark::State& state) {
    // All the sheet elements share the id rS, which has one relationship, to xl/s.xml. The archive
    // therefore stays tiny while the workbook lists 65,536 sheets.
    const auto bytes = zipped({
        {"_rels/.rels", R"(<Relationships><Relationship Id="r1" Type="urn:t/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", "<workbook><sheets>" + repeated(R"(<sheet name="A" r:id="rS"/>)", 65'536) + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rS" Type="urn:t/worksheet" Target="s.xml"/></Relationships>)"},
        {"xl/s.xml", "<worksheet/>"},
    });
    std::size_t sheets = 0;
    for (auto _ : state) {
        auto read = orlith_xlsx::read::read_xlsx(bytes);
        if (!read) {
            state.SkipWithError(read.error().display().c_str());
            break;
        }
        // Reported as a counter, so that a change in how many sheets the reader accepts shows next
        // to the time.
        sheets = read->workbook.sheets.size();
    }
    state.counters["sheets"] = double(sheets);
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}
BENCHMARK(BM_ManySheetsOnOnePart)->Unit(benchmark::kMillisecond);

// One sheet part read through the pass; the part is "s.xml".
void read_sheet_part(benchmark::State& state, const std::string& part) {
    const auto bytes = zipped({{"s.xml", part}});
    for (auto _ : state) {
        // Opened anew for each pass, so that no reading state carries over. The package is moved
        // into the context on the next line and is not used again.
        auto package = orlith_xlsx::package::Package::open(bytes);
        orlith_xlsx::read::Ctx ctx(std::move(*package));
        auto sheet = orlith_xlsx::sheet_read::read_sheet(ctx, "s.xml", "S");
        if (!sheet) {
            state.SkipWithError(sheet.error().display().c_str());
            break;
        }
        // Adds the two sizes so that both lists count as used, whichever of them the part at hand
        // fills.
        benchmark::DoNotOptimize(sheet->cols->size() + sheet->hyperlinks->size());
    }
}

void BM_MillionWholeRowColumns(benchmark::State& state) {
    // Each record spans all 16,384 columns, so applying them column by column would take about 16
    // billion steps for a million records. The time shows how the reader deals with ranges that
    // overlap completely.
    read_sheet_part(state, "<worksheet><cols>" +
                               repeated(R"(<col min="1" max="16384" hidden="1"/>)", 1'000'000) +
                               "</cols></worksheet>");
}
BENCHMARK(BM_MillionWholeRowColumns)->Unit(benchmark::kMillisecond);

void BM_WholeColumnHyperlinkElements(benchmark::State& state) {
    // Each link sits in a hyperlinks element of its own, so the reader enters and leaves that
    // element 100,000 times. A:A spans a whole column, 1,048,576 rows, which makes any work done
    // per cell of the range stand out at once.
    read_sheet_part(state, "<worksheet>" +
                               repeated(R"(<hyperlinks><hyperlink ref="A:A" location="x"/></hyperlinks>)", 100'000) +
                               "</worksheet>");
}
BENCHMARK(BM_WholeColumnHyperlinkElements)->Unit(benchmark::kMillisecond);

}  // namespace
