// File kinds and delimited text: read_csv of 1,000,000 values (100,000 rows of eight
// numbers and two words, about 8 MB), sniff of a 100 MB package (its central
// directory and metadata only), and root_stream of a 20 MB workbook stream.
// BM_ReadCsv reports the process's peak resident memory; run it alone
// (--benchmark_filter=ReadCsv) for the figure of the read by itself.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/sniff/sniff.h"

namespace {

// The text is built on the first call and kept for the process, so repeated calls of the benchmark
// function reuse it. The fixed seed makes it the same on each run.
const std::vector<std::uint8_t>& csv_text() {
    static const std::vector<std::uint8_t> bytes = [] {
        static constexpr const char* WORDS[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};
        std::mt19937 random(42);
        std::string text;
        for (int row = 0; row < 100'000; ++row) {
            for (int col = 0; col < 8; ++col) {
                // The fraction is not padded, so a draw of 7 gives ".7" and not ".07". Each number
                // ends with a comma, which leaves the two words as the ninth and tenth fields.
                text += std::to_string(random() % 1'000'000) + "." + std::to_string(random() % 100) + ",";
            }
            text += WORDS[random() % 7];
            text += ",";
            text += WORDS[random() % 7];
            text += "\n";
        }
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

void BM_ReadCsv(benchmark::State& state) {
    const auto& text = csv_text();
    for (auto _ : state) {
        auto read = orlith_xlsx::csv::read_csv(text, {});
        if (!read) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(read->workbook.sheet(0)->cells.len());
    }
    // ru_maxrss is the highest value over the life of the process, so it also covers building the
    // text and whatever benchmarks ran earlier. Linux gives it in KiB, hence the division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["text_MB"] = double(text.size()) / 1e6;
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024.0;
    // One pass reads 100,000 rows of 10 fields, which makes the reported rate values per second.
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond);

// A binary-workbook package of about 100 MB: small metadata parts and one part of
// incompressible bytes.
const std::vector<std::uint8_t>& big_package() {
    static const std::vector<std::uint8_t> bytes = [] {
        static std::string bulk(100'000'000, '\0');
        std::mt19937_64 random(7);
        // Fills eight bytes per draw. The bound i + 8 <= size stops the copy from running past the
        // end should the size stop being a multiple of eight.
        for (std::size_t i = 0; i + 8 <= bulk.size(); i += 8) {
            const std::uint64_t r = random();
            std::memcpy(bulk.data() + i, &r, 8);
        }
        auto zip = orlith_xlsx::package::ZipOut::make();
        (void)zip.add("[Content_Types].xml",
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-excel.main\"/></Types>");
        (void)zip.add("_rels/.rels",
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>");
        (void)zip.add("xl/workbook.bin", "x");
        (void)zip.add("xl/media/bulk.bin", bulk);
        auto archive = std::move(zip).finish();
        // A failed finish gives an empty vector, which the kind check in BM_SniffPackage then has
        // to catch.
        return archive ? std::move(*archive) : std::vector<std::uint8_t>();
    }();
    return bytes;
}

void BM_SniffPackage(benchmark::State& state) {
    const auto& bytes = big_package();
    for (auto _ : state) {
        // The archive is built before the loop, so its cost stays out of the figure. The
        // comparison below both uses the result and makes sure the package was recognised.
        const std::uint8_t kind = orlith_xlsx::sniff::sniff(bytes);
        if (kind != orlith_xlsx::sniff::XLSB) {
            state.SkipWithError("not sniffed as a binary workbook");
            break;
        }
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_SniffPackage)->Unit(benchmark::kMillisecond);

// A version-4 compound file (4,096-byte sectors) whose root holds a 20 MB stream
// "Workbook": FAT sectors, one directory sector, then the stream's chain.
const std::vector<std::uint8_t>& big_compound() {
    static const std::vector<std::uint8_t> bytes = [] {
        constexpr std::uint32_t S = 4096;
        constexpr std::uint32_t STREAM = 20'000'000;
        // Rounded up: 20,000,000 / 4096 is 4882.8, so 4883 sectors.
        constexpr std::uint32_t stream_sectors = (STREAM + S - 1) / S;
        // A FAT sector holds 1024 four-byte entries, and the FAT must also cover the directory
        // sector and its own sectors, for which 8 are allowed. This gives (4883 + 1 + 8 + 1023) /
        // 1024 = 5, enough for the 4889 sectors in use.
        constexpr std::uint32_t fat_sectors = (stream_sectors + 1 + 8 + S / 4 - 1) / (S / 4);
        constexpr std::uint32_t dir = fat_sectors;
        constexpr std::uint32_t first = dir + 1;
        // The extra sector is the header, which fills the first 4096 bytes of the file. That is
        // also why sector s starts at (s + 1) * S.
        std::vector<std::uint8_t> file(std::size_t(first + stream_sectors + 1) * S, 0);
        // Copies the low n bytes of v, which relies on a little-endian machine, as the format
        // stores its numbers in that order.
        const auto put = [&](std::size_t at, std::uint64_t v, int n) { std::memcpy(file.data() + at, &v, n); };
        const auto sector = [&](std::uint32_t s) { return std::size_t(s + 1) * S; };
        const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::memcpy(file.data(), signature, 8);
        put(0x1A, 4, 2);
        put(0x1E, 12, 2);
        put(0x20, 6, 2);
        put(0x30, dir, 4);
        // Streams shorter than this cutoff would live in the mini stream. The 20 MB stream is far
        // above it and uses ordinary sectors, so the mini FAT chain below is marked empty.
        put(0x38, 4096, 4);
        put(0x3C, 0xFFFFFFFE, 4);
        put(0x44, 0xFFFFFFFE, 4);
        // The header has room for the numbers of 109 FAT sectors. Five are needed, so the other
        // slots are marked free and no further sector list is required.
        for (std::uint32_t i = 0; i < 109; ++i) put(0x4C + 4 * i, i < fat_sectors ? i : 0xFFFFFFFF, 4);
        // Entry s says which sector follows s. For s = 2000 it lies in FAT sector 1 at byte 4 *
        // 976 = 3904.
        const auto fat = [&](std::uint32_t s, std::uint32_t next) { put(sector(s / (S / 4)) + 4 * (s % (S / 4)), next, 4); };
        for (std::uint32_t s = 0; s < fat_sectors; ++s) fat(s, 0xFFFFFFFD);
        fat(dir, 0xFFFFFFFE);
        // Links the stream's sectors in file order, 6 to 7 and so on, and ends the chain at sector
        // 4888.
        for (std::uint32_t i = 0; i < stream_sectors; ++i) fat(first + i, i + 1 == stream_sectors ? 0xFFFFFFFE : first + i + 1);
        const auto entry = [&](std::uint32_t i, const char* name, std::uint8_t kind, std::uint32_t child,
                               std::uint32_t start, std::uint64_t size) {
            const std::size_t at = sector(dir) + 128 * i;
            std::size_t n = 0;
            // Widens each character to two bytes; the terminating zero comes from the zero-filled
            // file. The length stored next counts bytes with that terminator, so "Workbook" gives
            // 2 * 8 + 2 = 18.
            for (; name[n] != 0; ++n) put(at + 2 * n, std::uint8_t(name[n]), 2);
            put(at + 0x40, 2 * n + 2, 2);
            file[at + 0x42] = kind;
            put(at + 0x44, 0xFFFFFFFF, 4);
            put(at + 0x48, 0xFFFFFFFF, 4);
            put(at + 0x4C, child, 4);
            put(at + 0x74, start, 4);
            put(at + 0x78, size, 8);
        };
        // The root's child is entry 1, the stream below, which has no siblings or children. The
        // order of these two calls is free, but the indexes must match.
        entry(0, "Root Entry", 5, 1, 0xFFFFFFFE, 0);
        entry(1, "Workbook", 2, 0xFFFFFFFF, first, STREAM);
        return file;
    }();
    return bytes;
}

void BM_RootStream(benchmark::State& state) {
    const auto& bytes = big_compound();
    for (auto _ : state) {
        // Opening is part of the timed work, so each pass parses the file's structures afresh
        // before following the chain.
        auto file = orlith_xlsx::cfb::Compound::open(bytes);
        if (!file) {
            state.SkipWithError(file.error().c_str());
            break;
        }
        auto stream = file->root_stream("Workbook");
        // Three cases are told apart from success: the lookup failed, it found no such stream, or
        // the stream came back with the wrong length.
        if (!stream || !*stream || (*stream)->size() != 20'000'000) {
            state.SkipWithError("stream not read");
            break;
        }
        benchmark::DoNotOptimize((*stream)->data());
    }
}
BENCHMARK(BM_RootStream)->Unit(benchmark::kMillisecond);

}  // namespace
