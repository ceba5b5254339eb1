// The package layer on values_1m.xlsx, whose sheet part inflates to 43.6 MB: the part
// streamed in chunks, the part read whole with read_limited, and the part deflated
// into a new archive by ZipOut at level 6.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/package/zip_out.h"
#include "workbooks.h"

namespace op = orlith_xlsx::package;

namespace {

// Used both to find the part in the source workbook and to name it in the archive that ZipOut
// writes.
constexpr std::string_view SHEET = "xl/worksheets/sheet1.xml";

const std::vector<std::uint8_t>& workbook() {
    // Loaded once and kept for the whole run, so file reading stays out of later iterations and
    // the bytes outlive the packages opened over them.
    static const std::vector<std::uint8_t> bytes = [] {
        const std::string file = orlith_bench::workbook_file("values_1m.xlsx");
        return std::vector<std::uint8_t>(file.begin(), file.end());
    }();
    return bytes;
}

// Each iteration opens the package anew: its budget counts every read.
void BM_StreamSheetPart(benchmark::State& state) {
    // One buffer of the reader's own chunk size serves all iterations, so allocating it is not
    // timed.
    std::vector<char> chunk(op::PartReader::CHUNK);
    std::uint64_t size = 0;
    for (auto _ : state) {
        auto package = op::Package::open(workbook());
        auto reader = package->read_stream(SHEET, op::MAX_PART);
        // Two layers are tested: the outer one fails on a read error, the inner one is empty when
        // there is no such part. Both end the run with the same message.
        if (!reader || !*reader) {
            state.SkipWithError("no sheet part");
            break;
        }
        // Reset for each pass so that it ends as the size of one part; the total after the loop
        // multiplies it by the iterations.
        size = 0;
        while (true) {
            const auto n = (*reader)->read(chunk);
            if (!n) {
                state.SkipWithError(n.error().display().c_str());
                break;
            }
            // A read of zero bytes marks the end of the part.
            if (*n == 0) break;
            size += *n;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_StreamSheetPart)->Unit(benchmark::kMillisecond);

void BM_ReadLimitedSheetPart(benchmark::State& state) {
    std::uint64_t size = 0;
    for (auto _ : state) {
        auto package = op::Package::open(workbook());
        const auto bytes = package->read_limited(SHEET, op::MAX_PART);
        if (!bytes || !*bytes) {
            state.SkipWithError("no sheet part");
            break;
        }
        // The inflated size, as in the streaming run, so the throughput of the two can be compared
        // directly.
        size = (*bytes)->size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadLimitedSheetPart)->Unit(benchmark::kMillisecond);

void BM_ZipOutSheetPart(benchmark::State& state) {
    // Already inflated XML, loaded once. It is static, so it outlives each archive that borrows
    // it.
    static const std::string part = orlith_bench::workbook_file("values_1m_sheet1.xml");
    std::size_t archive = 0;
    for (auto _ : state) {
        auto zip = op::ZipOut::make();
        if (auto added = zip.add(SHEET, part); !added) {
            state.SkipWithError(added.error().display().c_str());
            break;
        }
        // Finishing consumes the archive, so each iteration builds a new one, and both add and
        // finish fall within the timed part.
        const auto bytes = std::move(zip).finish();
        if (!bytes) {
            state.SkipWithError(bytes.error().display().c_str());
            break;
        }
        archive = bytes->size();
    }
    // Throughput is measured on the bytes going in; the deflated size is reported separately as
    // the archive counter.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
    state.counters["archive MB"] = static_cast<double>(archive) / 1e6;
}
BENCHMARK(BM_ZipOutSheetPart)->Unit(benchmark::kMillisecond);

}  // namespace
