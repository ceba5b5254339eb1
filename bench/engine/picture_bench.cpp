/*
 * Times two commands, insert.picture and object.move, on workbooks held in memory, with PNG data
 * generated on the spot. Two benchmarks go through run_and_undo, which executes the command with
 * the clock running, then undoes it and empties the redo list and the journal with the clock
 * stopped, so iterations start from a like document. The cell picture has its own loop with the
 * same steps, because it also reads the process's memory figures around the timed call.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "bench_session.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::Shape;
using orlith_model::workbook::Workbook;

Session one_sheet(Workbook book = Workbook::make()) {
    return orlith_bench::session_of(std::move(book));
}

// Callback for the PNG writer: context is the vector given to stbi_write_png_to_func. It appends,
// so the result is whole whether the bytes come in one piece or several.
void append_to(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Gradients with a little texture, as an RGBA screenshot-like PNG.
std::vector<std::uint8_t> textured_png(int width, int height) {
    // Widening width first makes the whole product std::size_t; 8192 by 1953 pixels need
    // 63,995,904 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
            // Stays within a byte because x is below width: at width 64 the last column gives 63 *
            // 255 / 64 = 251.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0x3F);
            p[3] = 0xFF;
        }
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(append_to, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// The command through execution, the transaction and the journal, undone
// untimed; the parameters are copied untimed too, as a caller hands them over.
void run_and_undo(benchmark::State& state, Session& session, const char* id, const json& params) {
    for (auto _ : state) {
        state.PauseTiming();
        // execute takes the parameters by move, so each iteration needs its own copy.
        json given = params;
        state.ResumeTiming();
        if (auto done = session.execute(id, std::move(given)); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", json::object());
        session.active_doc()->redo.clear();
        session.journal.clear();
        state.ResumeTiming();
    }
}

// 60 MB of picture (80 MB of base64) over the cells: decoded from base64 and
// stored, never decoded as a picture.
void insert_floating_picture_60mb(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = textured_png(64, 64);
    // The PNG stays at the front and the filler behind it only adds size.
    bytes.resize(60'000'000, 0x5A);
    const json params = {{"base64", orlith_engine::io::base64_encode(bytes)}};
    Session session = one_sheet();
    run_and_undo(state, session, "insert.picture", params);
}
BENCHMARK(insert_floating_picture_60mb)->Unit(benchmark::kMillisecond);

// The largest picture a cell takes, decoded in full once to prove it.
// "peak_growth_MiB" is what the resident set rises above its level before.
void insert_cell_picture_8192x1953(benchmark::State& state) {
    const std::vector<std::uint8_t> png = textured_png(8192, 1953);
    const json params = {{"base64", orlith_engine::io::base64_encode(png)}, {"placement", "cell"}};
    Session session = one_sheet();
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        json given = params;
        // Read after the parameters are copied, so the copy is part of the starting level and not
        // of the growth.
        const long start = orlith_bench::status_kib("VmRSS");
        orlith_bench::reset_peak();
        state.ResumeTiming();
        if (auto done = session.execute("insert.picture", std::move(given)); !done)
            state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        // The high-water mark counts from reset_peak, and the largest growth of all iterations is
        // kept.
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
        (void)session.execute("edit.undo", json::object());
        session.active_doc()->redo.clear();
        session.journal.clear();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["png_MiB"] = static_cast<double>(png.size()) / (1 << 20);
}
BENCHMARK(insert_cell_picture_8192x1953)->Unit(benchmark::kMillisecond)->Iterations(3);

// One shape of 10,000 moved and resized.
void move_one_of_ten_thousand_shapes(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& shapes = book.sheet_mut(0)->shapes;
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        Shape shape;
        shape.id = i + 1;
        // A thousand shapes per value of the second coordinate: shape 9,999, the one moved below,
        // has i = 9,998 and cell {998, 9}.
        shape.anchor.cell = {i % 1000, i / 1000};
        shape.anchor.width = 144;
        shape.anchor.height = 96;
        shape.text = "Shape " + std::to_string(i + 1);
        shapes.push_back(std::move(shape));
    }
    Session session = one_sheet(std::move(book));
    run_and_undo(state, session, "object.move",
                 {{"kind", "shape"}, {"id", 9'999}, {"at", "C3"}, {"dx", 5}, {"width", 200}});
}
BENCHMARK(move_one_of_ten_thousand_shapes)->Unit(benchmark::kMicrosecond);

}  // namespace
