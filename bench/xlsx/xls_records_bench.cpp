// Excel 97-2003 records: reading every record and the shared string table of a 20 MB
// Workbook stream (an 8 MB SST of 600,000 strings split into CONTINUE records, then
// 12-byte cell records).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_xlsx/xls/budget.h"
#include "orlith_xlsx/xls/records.h"
#include "orlith_xlsx/xls/shared_strings.h"

namespace {

using Body = std::vector<std::uint8_t>;

void put(Body& stream, std::uint16_t id, const Body& body) {
    stream.insert(stream.end(), {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                 static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size() >> 8)});
    stream.insert(stream.end(), body.begin(), body.end());
}

const Body& workbook_stream() {
    static const Body stream = [] {
        constexpr std::uint32_t STRINGS = 600'000;
        Body out;
        Body piece{0, 0, 0, 0, STRINGS & 0xFF, (STRINGS >> 8) & 0xFF, STRINGS >> 16, 0};
        std::uint16_t id = 0x00FC;
        for (std::uint32_t i = 0; i < STRINGS; ++i) {
            const std::string text = "shared string number " + std::to_string(i);
            if (piece.size() + 3 + text.size() > 8224) {
                put(out, id, piece);
                id = 0x003C;
                piece.clear();
            }
            piece.insert(piece.end(), {static_cast<std::uint8_t>(text.size()), 0, 0});
            piece.insert(piece.end(), text.begin(), text.end());
        }
        put(out, id, piece);
        const Body cell(12, 1);
        while (out.size() < 20'000'000) put(out, 0x00FD, cell);
        return out;
    }();
    return stream;
}

void BM_XlsRecordsAndSst(benchmark::State& state) {
    const auto& stream = workbook_stream();
    for (auto _ : state) {
        orlith_xlsx::xls::records::Records reader(stream);
        orlith_xlsx::xls::Budget budget;
        std::size_t strings = 0;
        while (true) {
            auto record = reader.next_record();
            if (!record || !*record) break;
            if ((*record)->id == 0x00FC) {
                orlith_xlsx::xls::records::Cursor cursor((*record)->pieces());
                const auto sst = orlith_xlsx::xls::shared_strings(cursor, budget);
                if (sst) strings = sst->size();
            }
        }
        benchmark::DoNotOptimize(strings);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_XlsRecordsAndSst)->Unit(benchmark::kMillisecond);

}  // namespace
