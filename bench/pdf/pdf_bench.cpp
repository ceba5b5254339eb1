// The PDF writer: finishing a large document, the run-length encoder, single
// page operations, text measuring, and the system faces text embeds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "orlith_core/font_files.h"
#include "orlith_core/utf8.h"
#include "orlith_pdf/doc.h"
#include "orlith_pdf/faces.h"
#include "orlith_pdf/text.h"
#include "resident.h"

namespace {

using namespace orlith_pdf;

// Pixels like a photograph's: smooth shading with a little noise, so runs are
// short and most bytes travel as literals.
std::vector<std::uint8_t> photo_rgba(std::uint32_t width, std::uint32_t height, bool translucent) {
    // Widening width first makes the whole product std::size_t, so a large picture's byte count is
    // not cut to 32 bits.
    std::vector<std::uint8_t> out(std::size_t{width} * height * 4);
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // A linear congruential step that relies on unsigned wraparound. The seed is fixed, so
            // every run encodes the same pixels and results stay comparable.
            noise = noise * 1664525 + 1013904223;
            std::uint8_t* p = &out[(std::size_t{y} * width + x) * 4];
            // The top two bits of the noise add 0 to 3 to the red ramp: at x = 500 of 1000 the
            // ramp gives 127, so red lands between 127 and 130.
            p[0] = std::uint8_t(x * 255 / width + (noise >> 30));
            p[1] = std::uint8_t(y * 255 / height);
            // Blue changes once every 8 steps of x + y. The cast keeps the low 8 bits, so on a
            // 4000-pixel picture the ramp starts over each time x + y passes a multiple of 2048.
            p[2] = std::uint8_t((x + y) / 8);
            // Only the left quarter is half transparent, columns 0 to 249 at width 1000; the other
            // columns stay opaque.
            p[3] = translucent && x < width / 4 ? 128 : 255;
        }
    return out;
}

// A page's content of about `bytes`: cell fills, borders and texts as a sheet prints them.
void fill_page(Page& page, std::size_t bytes) {
    // The size is tested before each cell, so the content ends at or just above `bytes`, by less
    // than one cell's operators. Anything already on the page counts towards the target.
    for (int i = 0; page.content.size() < bytes; ++i) {
        // Cells run 8 across and 48 down, then start again at the top left after 384. For i = 10
        // the column is 2 and the row 1, giving x = 164.5 and y = 51.5. The grid ends at 550 by
        // 780, inside the 612 by 792 page.
        const float x = 36 + float(i % 8) * 64.25f;
        const float y = 36 + float(i / 8 % 48) * 15.5f;
        page.fill_rect({230, 240, 255}, x, y, 64.25f, 15.5f);
        page.rect_stroke({0, 0, 0}, x, y, 64.25f, 15.5f, 0.5f);
        page.text_rotated(Font(), {0, 0, 0}, "Revenue 1,234.56", x + 2, y + 12, 10, 0);
    }
}

struct BigDocument {
    PdfDoc doc;
    // Page content plus picture bytes as the pages hold them; the base for the peak ratio and the
    // inputMB counter.
    std::size_t input_bytes = 0;
};

// 1,000 pages holding 50 MB of content and ten 1-megapixel pictures, one of them translucent.
BigDocument big_document() {
    BigDocument big;
    const std::vector<std::uint8_t> photo = photo_rgba(1000, 1000, false);
    const std::vector<std::uint8_t> translucent = photo_rgba(1000, 1000, true);
    for (int p = 0; p < 1000; ++p) {
        Page& page = big.doc.add_page(612, 792);
        // Page 0 gets the translucent picture and pages 1 to 9 the opaque one; the other 990 carry
        // cells only.
        if (p < 10) page.image_rgba(p == 0 ? translucent : photo, 1000, 1000, 36, 36, 540, 540);
        fill_page(page, 50'000);
        big.input_bytes += page.content.size();
        for (const ImageData& image : page.images) big.input_bytes += image.rgb.size() + (image.alpha ? image.alpha->size() : 0);
    }
    return big;
}

void BM_Finish1000PagesWithPictures(benchmark::State& state) {
    double peak_ratio = 0;
    std::size_t file_bytes = 0, input_bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The order matters: the baseline is read and the peak reset before the document is built,
        // so the later peak covers both the document and the finished file.
        const long before_kib = orlith_bench::status_kib("VmRSS");
        orlith_bench::reset_peak();
        BigDocument big = big_document();
        input_bytes = big.input_bytes;
        state.ResumeTiming();
        // finish() is called on an rvalue and uses the document up, so each iteration has to build
        // a new one while the clock is paused.
        const std::vector<std::uint8_t> file = std::move(big.doc).finish();
        state.PauseTiming();
        file_bytes = file.size();
        // Everything the document and the file held at once, against what was drawn.
        peak_ratio = double(orlith_bench::status_kib("VmHWM") - before_kib) * 1024 / double(input_bytes);
        // The file and what is left of the document are destroyed at the end of the loop body,
        // after the clock restarts, so freeing them is part of the measured time.
        state.ResumeTiming();
    }
    state.counters["inputMB"] = double(input_bytes) / 1e6;
    state.counters["fileMB"] = double(file_bytes) / 1e6;
    state.counters["peakOverInput"] = peak_ratio;
}
// A fixed count keeps the library from choosing its own, since each iteration also pays for an
// untimed build of the whole document.
BENCHMARK(BM_Finish1000PagesWithPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RunLength16MegapixelsRgb(benchmark::State& state) {
    const std::vector<std::uint8_t> rgba = photo_rgba(4000, 4000, false);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    // Drops every fourth byte, the alpha: 64,000,000 RGBA bytes become 48,000,000 of RGB. The
    // reserve above already has room for all of them.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    std::size_t encoded = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> out = run_length(rgb);
        encoded = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["encodedOverInput"] = double(encoded) / double(rgb.size());
    // Throughput is counted in bytes read by the encoder, not bytes it produced, so it does not
    // move with the compression ratio.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rgb.size()));
}
BENCHMARK(BM_RunLength16MegapixelsRgb)->Unit(benchmark::kMillisecond);

void BM_FillRect(benchmark::State& state) {
    Page page;
    page.content.reserve(1 << 20);
    float x = 0;
    for (auto _ : state) {
        // Emptying the content near 1 MiB keeps it within the space reserved above, so buffer
        // growth stays out of the timing as long as one rectangle adds no more than 64 bytes.
        if (page.content.size() > (1 << 20) - 64) page.content.clear();
        page.fill_rect({255, 128, 0}, x, 72.5f, 64.25f, 15.75f);
        // Moving x makes the written coordinate differ from call to call. It climbs in steps of
        // 1.5 to 501 and then returns to 0.
        x = x > 500 ? 0 : x + 1.5f;
    }
}
BENCHMARK(BM_FillRect);

void BM_TextRotated20Characters(benchmark::State& state) {
    Page page;
    page.content.reserve(1 << 20);
    for (auto _ : state) {
        // Same reset as in BM_FillRect, with a wider margin because a text operation writes more
        // than a rectangle.
        if (page.content.size() > (1 << 20) - 128) page.content.clear();
        page.text_rotated(Font(Family::Times, true, false), {0, 0, 0}, "Quarterly total 2026", 72.5f, 100.25f, 10,
                          std::numbers::pi_v<float> / 2);
    }
}
BENCHMARK(BM_TextRotated20Characters);

void BM_TextWidth100Ascii(benchmark::State& state) {
    const std::string text =
        "The quick brown fox jumps over the lazy dog; 0123456789 (and some more words) to reach one hundred!!";
    for (auto _ : state) benchmark::DoNotOptimize(text_width(Font(Family::Helvetica, true, false), text, 11));
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_TextWidth100Ascii);

constexpr const char* NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// `count` Han characters in a row from U+4E00, each once.
std::string han_text(std::size_t count) {
    std::string out;
    // Each of these characters takes three bytes in UTF-8, so 2,000 of them run from U+4E00 to
    // U+55CF and fill 6,000 bytes.
    for (char32_t c = 0x4E00; c < 0x4E00 + count; ++c) orlith_core::utf8::encode(c, out);
    return out;
}

// Reading the collection and its first face's character map and advances.
void BM_LoadCjkCollection(benchmark::State& state) {
    for (auto _ : state) {
        // The file is read inside the loop, so its cost is part of the result; the bytes are then
        // moved into load_face, which leaves nothing to reuse for the next round.
        std::optional<std::vector<std::byte>> bytes = orlith_core::fonts::system_font_files().read(NOTO_CJK);
        if (!bytes) {
            state.SkipWithError("Noto Sans CJK is not installed");
            return;
        }
        FaceLoad load = load_face(std::move(*bytes), 0);
        if (!load.face) state.SkipWithError(load.problem.c_str());
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(BM_LoadCjkCollection)->Unit(benchmark::kMillisecond);

// A one-page document showing 2,000 different Han characters: most of the time
// is subsetting the CFF to them.
void BM_FinishWithSubsetOf2000Han(benchmark::State& state) {
    const std::string text = han_text(2000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The document is made anew each time because finish() consumes it, so adding the page and
        // its text is timed as well.
        PdfDoc doc;
        doc.add_page(612, 792).text_rotated(Font(), {}, text, 10, 100, 1, 0);
        bytes = std::move(doc).finish().size();
    }
    state.counters["KB"] = double(bytes) / 1e3;
}
BENCHMARK(BM_FinishWithSubsetOf2000Han)->Unit(benchmark::kMillisecond);

void BM_TextWidth100Cjk(benchmark::State& state) {
    const std::string text = han_text(100);
    const FaceTable& faces = process_faces();
    benchmark::DoNotOptimize(text_width(Font(), text, 11, faces));  // loads the faces
    for (auto _ : state) benchmark::DoNotOptimize(text_width(Font(), text, 11, faces));
}
BENCHMARK(BM_TextWidth100Cjk);

}  // namespace
