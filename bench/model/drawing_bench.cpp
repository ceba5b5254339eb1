/*
 * Times what pictures cost a sheet: turning their bytes into document text and back, and cloning a
 * sheet that holds one. A generated 10 MB buffer feeds both the base64 and the Image round trip,
 * which compare only the size that comes back, not the bytes. The clone benchmark builds its sheet
 * once and reports allocations per copy beside the time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_model/doc/b64.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/drawing.h"
#include "orlith_model/doc/drawing.h"
#include "orlith_model/features/shared_bytes.h"
#include "orlith_model/features/slicer.h"
#include "orlith_model/features/sparkline.h"

namespace {

namespace json = orlith_core::json;
using namespace orlith_model::features;

// Bytes that do not repeat in a short period, like a compressed picture.
std::vector<std::uint8_t> picture_bytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // The shifts and xors below turn zero into zero, so the state must start nonzero or every byte
    // would be 0. A fixed start also gives the same bytes on each run.
    std::uint32_t state = 2463534242u;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

// A 10 MB picture to base64 text and back.
void BM_PictureBase64EncodeDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = picture_bytes(10'000'000);
    for (auto _ : state) {
        const std::string text = orlith_model::b64::encode(bytes);
        auto back = orlith_model::b64::decode(text);
        if (!back || back->size() != bytes.size()) state.SkipWithError("the bytes did not decode");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_PictureBase64EncodeDecode)->Unit(benchmark::kMillisecond);

// The same picture written into the document text as an Image and read back.
void BM_ImageWriteAndRead(benchmark::State& state) {
    Image image;
    image.id = 1;
    image.data = SharedBytes(picture_bytes(10'000'000));
    image.mime = "image/png";
    // Lives outside the loop because clear() drops the characters but usually keeps the buffer, so
    // later passes need not grow it again.
    std::string text;
    for (auto _ : state) {
        text.clear();
        if (!json::to_text(image, text)) state.SkipWithError("the image did not write");
        auto back = json::from_text<Image>(text);
        if (!back || back->data.size() != image.data.size()) state.SkipWithError("the image did not read back");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ImageWriteAndRead)->Unit(benchmark::kMillisecond);

// 1,000 copies of a sheet holding a 20 MB picture: the bytes are shared, so a copy
// costs its small records only.
void BM_CopySheetWithPicture(benchmark::State& state) {
    auto sheet = orlith_model::sheet::Sheet::make("Sheet1");
    Image picture;
    picture.data = SharedBytes(std::vector<std::uint8_t>(20'000'000, 0x5A));
    picture.mime = "image/jpeg";
    sheet.images.push_back(picture);
    sheet.shapes.resize(3);
    sheet.charts.resize(1);
    sheet.charts[0].series.resize(2);
    sheet.sparklines.resize(4);
    sheet.slicers.resize(1);
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Read after the sheet is built, so the difference covers only the thousand clones and
        // their release.
        const std::size_t before = orlith_bench::allocations();
        for (int i = 0; i < 1000; ++i) {
            auto copy = sheet.clone();
            benchmark::DoNotOptimize(copy);
        }
        // Overwritten on each pass, so the counter describes the last one: 12,000 allocations
        // there would show as 12 per copy.
        allocations = orlith_bench::allocations() - before;
    }
    state.counters["allocs_per_copy"] = static_cast<double>(allocations) / 1000.0;
}
BENCHMARK(BM_CopySheetWithPicture)->Unit(benchmark::kMillisecond);

}  // namespace
