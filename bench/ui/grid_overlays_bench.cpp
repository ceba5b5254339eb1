/*
 * Times four pieces of grid drawing with their setup kept out of the loops: notes found by
 * paint_overlays, page breaks drawn from a list placed in the app's cache, the layout of outline
 * buttons, and a cell picture painted a second time. The first three place a sheet in the same
 * 1,200 by 800 rectangle through a Geo. The last needs no sheet, only a context with a texture
 * store that makes nothing.
 */
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <memory>
#include <vector>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/cell_pictures/cell_pictures.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/overlays.h"
#include "orlith_ui/grid/page_break.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/outline/outline.h"
#include "orlith_ui/sheet_app.h"

namespace {

using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;

constexpr Rect GRID{{0, 0}, {1200, 800}};

// 100,000 notes down column B, all shown: about 40 of them in view.
void BM_OverlaysManyNotes(benchmark::State& state) {
    Sheet sheet = Sheet::make("S");
    auto& comments = sheet.comments.make_mut();
    for (std::uint32_t r = 0; r < 100'000; ++r) {
        orlith_model::features::Comment c;
        c.author = "Ann";
        c.text = "a note";
        comments[{r, 1}] = std::move(c);
    }
    // With rows 20 high, the offset of 1,000,000 puts row 50,000 at the top, halfway down the
    // notes, and 800 / 20 gives the 40 rows in view.
    const Geo geo = Geo::make(sheet, GRID, 0, 50'000 * 20);
    orlith_engine::selection::Selection sel;
    // Filled by position, so the values must stay in the order of the struct's fields.
    const orlith_ui::grid::OverlayFacts facts{geo, sheet, sel, false, true, true, std::nullopt, std::nullopt, nullptr};
    std::size_t shown = 0;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(GRID);
        shown = orlith_ui::grid::paint_overlays(painter, facts).notes.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["notes_shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_OverlaysManyNotes)->Unit(benchmark::kMicrosecond);

// A frame of the page break preview over a cached list of 10,000 pages: no command runs.
void BM_CachedPageList(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    const auto& doc = *app.session.active_doc();
    orlith_ui::grid::PageList pages;
    // Each page is 40 rows by 10 columns and numbered from 1: i = 2 covers rows 80 to 119 and is
    // page 3.
    for (std::uint32_t i = 0; i < 10'000; ++i)
        pages.emplace_back(orlith_core::addr::RangeRef{{i * 40, 0}, {i * 40 + 39, 9}}, i + 1);
    // The entry records the document's uid, generation and workbook address along with sheet 0.
    // These tie it to the workbook as it stands, so nothing may edit the workbook between here and
    // the loop.
    app.page_list_cache = orlith_ui::grid::PageListCache{doc.uid, doc.generation, &doc.wb.get(), 0, pages};
    const Sheet& sheet = *doc.wb->sheet(0);
    const Geo geo = Geo::make(sheet, GRID, 0, 0);
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(GRID);
        orlith_ui::grid::paint_pages(painter, geo, sheet, orlith_ui::grid::cached_page_list(app));
        benchmark::DoNotOptimize(painter.len());
    }
}
BENCHMARK(BM_CachedPageList)->Unit(benchmark::kMicrosecond);

// 10,000 row groups of three rows each, scrolled to the middle.
void BM_OutlineLayout(benchmark::State& state) {
    Sheet sheet = Sheet::make("S");
    auto& rows = sheet.rows.make_mut();
    // Every fourth row is left without an outline level, which keeps neighbouring groups apart: g
    // = 1 marks rows 4, 5 and 6 and leaves row 7.
    for (std::uint32_t g = 0; g < 10'000; ++g)
        for (std::uint32_t r = g * 4; r < g * 4 + 3; ++r) rows[r].outline = 1;
    // The groups fill 40,000 rows, so 20,000 rows of 20 is the middle.
    const Geo geo = Geo::make(sheet, GRID, 0, 20'000 * 20);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::outline::layout(geo, sheet).buttons.size());
}
BENCHMARK(BM_OutlineLayout)->Unit(benchmark::kMicrosecond);

// Takes the place of a renderer's texture store: create ignores the pixels and hands out 1, 2, 3
// and so on, and release does nothing, so a number is not given out again.
struct CountingTextures : orlith_ui::gui::Textures {
    std::uint64_t next = 1;
    std::uint64_t create(std::string_view, std::uint32_t, std::uint32_t, std::span<const std::uint8_t>) override {
        return next++;
    }
    void release(std::uint64_t) override {}
};

// The context must point to a vector of bytes, since the cast is unchecked. Data goes on the end,
// so several calls would still build one file.
void append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    out.insert(out.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// One picture already in the cache, drawn again.
void BM_CachedPicture(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels(64 * 64 * 4, 0x80);
    orlith_model::cell::CellPicture p;
    // Four channels make a row 64 * 4 = 256 bytes. The PNG has to be written before p is moved
    // into the picture below.
    stbi_write_png_to_func(append, &p.data, 64, 64, 4, pixels.data(), 64 * 4);
    const orlith_ui::cell_pictures::Picture picture(std::move(p));
    orlith_ui::gui::Context ctx;
    // Set before the first paint, which may already ask for a texture.
    ctx.textures = std::make_shared<CountingTextures>();
    orlith_ui::gui::Painter painter(GRID);
    // This untimed paint fills the cache, so that the loop measures only repeats.
    orlith_ui::cell_pictures::paint(ctx, painter, {{0, 0}, {100, 20}}, picture);
    for (auto _ : state) {
        painter = orlith_ui::gui::Painter(GRID);
        orlith_ui::cell_pictures::paint(ctx, painter, {{0, 0}, {100, 20}}, picture);
        benchmark::DoNotOptimize(painter.len());
    }
}
BENCHMARK(BM_CachedPicture);

}  // namespace
