// OpenDocument import: read_ods of 1,000,000 values (62,500 rows of twelve numbers
// and four words, written as LibreOffice writes cells, about 170 MB of content.xml).
// Reports the process's peak resident memory; run it alone (--benchmark_filter=ReadOds)
// for the figure of the read by itself.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orlith_xlsx/ods/read_ods.h"
#include "orlith_xlsx/package/zip_out.h"

namespace {

struct OdsFile {
    std::vector<std::uint8_t> bytes;
    // Length of content.xml before deflation, kept because the text itself is gone once the
    // archive is made.
    std::size_t content_size = 0;
};

const OdsFile& ods_file() {
    // Made once, on the first call. The benchmark function can be entered several times while the
    // library settles the iteration count, and would otherwise generate the content each time.
    static const OdsFile file = [] {
        static constexpr const char* WORDS[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};
        // The seed is fixed and the output of mt19937 is set by the standard, so a given build
        // makes the same file on each run.
        std::mt19937 random(42);
        std::string content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
            "<office:body><office:spreadsheet><table:table table:name=\"Data\">";
        for (int row = 0; row < 62'500; ++row) {
            content += "<table:table-row table:style-name=\"ro1\">";
            for (int col = 0; col < 12; ++col) {
                // The fraction is not padded: draws of 1234 and 5 give 1234.5, not 1234.05. C++
                // leaves the order of the two draws open, so another compiler may swap them and
                // produce a different file of similar size.
                const std::string number = std::to_string(random() % 1'000'000) + "." + std::to_string(random() % 100);
                content += "<table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" office:value=\"" +
                           number + "\" calcext:value-type=\"float\"><text:p>" + number + "</text:p></table:table-cell>";
            }
            // Twelve numbers and four words make 16 cells, and 62,500 rows of 16 make the
            // 1,000,000 items reported below.
            for (int col = 0; col < 4; ++col) {
                content += "<table:table-cell table:style-name=\"ce2\" office:value-type=\"string\" "
                           "calcext:value-type=\"string\"><text:p>";
                content += WORDS[random() % 7];
                content += "</text:p></table:table-cell>";
            }
            // One repeated empty cell fills the row to full width: 16 + 16,368 = 16,384 columns.
            content += "<table:table-cell table:number-columns-repeated=\"16368\"/></table:table-row>";
        }
        // The remaining rows are one repeated empty row: 62,500 + 986,076 = 1,048,576. Expanded
        // cell by cell this tail would be about 16 billion cells, so a reader has to treat the
        // repeat counts as a skip.
        content += "<table:table-row table:number-rows-repeated=\"986076\"><table:table-cell "
                   "table:number-columns-repeated=\"16384\"/></table:table-row>"
                   "</table:table></office:spreadsheet></office:body></office:document-content>";
        auto zip = orlith_xlsx::package::ZipOut::make();
        (void)zip.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
        (void)zip.add("content.xml", content);
        auto archive = std::move(zip).finish();
        // The content must outlive finish above, since the archive may still borrow it. A failed
        // archive leaves the bytes empty while the content size is still recorded.
        return OdsFile{archive ? std::move(*archive) : std::vector<std::uint8_t>(), content.size()};
    }();
    return file;
}

void BM_ReadOds(benchmark::State& state) {
    // Fetched before the loop so that generating and deflating the content is not timed. Its
    // memory still counts in the peak, which covers the whole process.
    const OdsFile& file = ods_file();
    for (auto _ : state) {
        auto read = orlith_xlsx::ods::read_ods(file.bytes);
        if (!read) {
            state.SkipWithError(read.error().display().c_str());
            break;
        }
        benchmark::DoNotOptimize(read->workbook.sheet(0)->cells.len());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // These two sizes are in units of 1,000,000 bytes, while the peak below is KiB divided by
    // 1024.
    state.counters["content_MB"] = double(file.content_size) / 1e6;
    state.counters["file_MB"] = double(file.bytes.size()) / 1e6;
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond);

}  // namespace
