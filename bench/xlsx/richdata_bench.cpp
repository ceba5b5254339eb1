// Pictures in cells. shared_10k: one picture shown by 10,000 cells, saved whole and
// read whole; "media" counts the image parts written, "pictures" the distinct pictures
// read. distinct_1000: 1,000 different 50 KB pictures, read from a package through
// `richdata::read` alone (inflation included) and written by `richdata::write` into the
// package writer (before deflation).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/richdata/read.h"
#include "orlith_xlsx/richdata/write.h"
#include "orlith_xlsx/write/write_xlsx.h"

namespace {

using orlith_model::cell::CellPicture;
using orlith_model::workbook::Workbook;
using Picture = orlith_core::Shared<CellPicture>;

// Length of a whole generated picture, header included, so the 1,000 distinct ones hold about 50
// MB in memory.
constexpr std::size_t PICTURE_BYTES = 50'000;

// A PNG header for a 64 x 64 picture followed by bytes that do not compress, as
// picture data does not.
std::vector<std::uint8_t> png_like(std::uint32_t seed, std::size_t size) {
    // A fixed 24-byte start that ends with the width and height, each 64 as a big-endian 32-bit
    // number. Random bytes follow at once, so the result suits code that looks at the header but
    // is no picture that could be drawn. A `size` below 24 still returns these 24 bytes.
    std::vector<std::uint8_t> out = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                     0x49, 0x48, 0x44, 0x52, 0, 0, 0, 64, 0, 0, 0, 64};
    // The generator's sequence is fixed by the standard, so one seed gives the same bytes on each
    // run and platform. The seed alone tells two pictures of equal size apart; the low byte of
    // each draw is kept.
    std::mt19937 random(seed);
    while (out.size() < size) out.push_back(static_cast<std::uint8_t>(random()));
    return out;
}

// Ends the whole program, unlike `SkipWithError`, so after a failed step no later benchmark runs
// and no counter is reported from half-done work.
void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

Workbook shared_book() {
    Workbook book = Workbook::make();
    const Picture logo(CellPicture{png_like(1, PICTURE_BYTES), "image/png", "logo"});
    // Fills 1,000 rows of 10 columns: i = 9,999 lands in row 999, column 9. The cells are all
    // given the one `logo` handle, which is the sharing that the save and read runs then look for.
    for (std::uint32_t i = 0; i < 10'000; ++i) book.sheet_mut(0)->set_picture(i / 10, i % 10, logo);
    return book;
}

std::vector<std::uint8_t> saved(const Workbook& book) {
    auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsx);
    if (!bytes) fail(bytes.error().display());
    // The vector sits inside the result object, so it has to be moved out explicitly to avoid
    // copying the package.
    return std::move(*bytes);
}

std::vector<Picture> distinct_pictures() {
    std::vector<Picture> pictures;
    for (std::uint32_t i = 0; i < 1'000; ++i) {
        pictures.emplace_back(CellPicture{png_like(i, PICTURE_BYTES), "image/png", "picture " + std::to_string(i)});
    }
    return pictures;
}

void BM_SharedPictureSave(benchmark::State& state) {
    const Workbook book = shared_book();
    std::size_t media = 0;
    for (auto _ : state) {
        const auto bytes = saved(book);
        benchmark::DoNotOptimize(bytes.data());
        auto package = orlith_xlsx::package::Package::open(bytes);
        if (!package) fail(package.error().display());
        // Tests the first two image names and no more: 1 means the picture was stored once, 2
        // means at least one further copy was written. The package is opened inside the timed
        // loop, so the save figure includes that.
        media = package->has("xl/media/cellImage1.png") + package->has("xl/media/cellImage2.png");
    }
    state.counters["media"] = double(media);
}
BENCHMARK(BM_SharedPictureSave)->Name("richdata/shared_10k/save")->Unit(benchmark::kMillisecond);

void BM_SharedPictureRead(benchmark::State& state) {
    const auto bytes = saved(shared_book());
    std::size_t distinct = 0;
    for (auto _ : state) {
        auto read = orlith_xlsx::read::read_xlsx(bytes);
        if (!read) fail(read.error().display());
        // Distinct pictures are told apart by address, not content: the same picture loaded twice
        // would count as two. Filling the set is part of the timed work.
        std::set<const CellPicture*> seen;
        for (const auto& [at, picture] : *read->workbook.sheets[0]->cell_pictures) seen.insert(&picture.get());
        distinct = seen.size();
    }
    state.counters["pictures"] = double(distinct);
}
BENCHMARK(BM_SharedPictureRead)->Name("richdata/shared_10k/read")->Unit(benchmark::kMillisecond);

void BM_DistinctPicturesRead(benchmark::State& state) {
    Workbook book = Workbook::make();
    const auto pictures = distinct_pictures();
    // One picture per row, all in column 0.
    for (std::uint32_t i = 0; i < pictures.size(); ++i) book.sheet_mut(0)->set_picture(i, 0, pictures[i]);
    const auto bytes = saved(book);
    std::size_t read_count = 0;
    for (auto _ : state) {
        auto package = orlith_xlsx::package::Package::open(bytes);
        if (!package) fail(package.error().display());
        // The context takes the package over, so each pass has to open the bytes again; that
        // opening is timed together with the reading.
        orlith_xlsx::read::Ctx ctx(std::move(*package));
        const auto rels = ctx.pkg.rels("xl/workbook.xml");
        if (!rels) fail(rels.error().display());
        const auto read = orlith_xlsx::richdata::read(ctx, *rels);
        if (!read) fail(read.error().display());
        read_count = read->size();
    }
    state.counters["pictures"] = double(read_count);
}
BENCHMARK(BM_DistinctPicturesRead)->Name("richdata/distinct_1000/read")->Unit(benchmark::kMillisecond);

void BM_DistinctPicturesWrite(benchmark::State& state) {
    // The pictures are generated once, outside the timed loop.
    orlith_xlsx::richdata::PicturesOut pictures;
    pictures.pictures = distinct_pictures();
    for (auto _ : state) {
        // A new output and relationship list for each pass, so parts from earlier passes do not
        // pile up and each pass does the same work.
        orlith_xlsx::write::Out out;
        orlith_xlsx::write::Rels rels;
        if (auto written = orlith_xlsx::richdata::write(pictures, out, rels); !written) fail(written.error().display());
        benchmark::DoNotOptimize(out.parts.data());
    }
}
BENCHMARK(BM_DistinctPicturesWrite)->Name("richdata/distinct_1000/write")->Unit(benchmark::kMillisecond);

}  // namespace
