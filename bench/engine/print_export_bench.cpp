#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "resident.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::Session;

constexpr const char* WORLD_TEXTS[] = {"Příliš žluťoučký", "Съешь же ещё", "日本語のテキスト", "中文文本测试",
                                       "한국어 텍스트"};

enum class Texts : std::uint8_t { Latin, World, Arabic };

// `rows` rows of A:H, numbers and short texts in turn, printed with gridlines
// and headings: 44 rows a Letter page. World texts put one text cell in ten in
// Czech, Russian, Japanese, Chinese or Korean; Arabic ones make every text
// cell Arabic, reordered and joined.
Session printed_sheet(std::uint32_t rows, Texts texts = Texts::Latin) {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < 8; ++c) {
            const std::uint32_t text_cell = r * 4 + c / 2;
            const bool world = texts == Texts::World && text_cell % 10 == 0;
            sheet.set_value(r, c,
                            c % 2 == 0              ? Value::number(r * 8.25 + c)
                            : world                 ? Value::from(WORLD_TEXTS[text_cell / 10 % 5])
                            : texts == Texts::Arabic ? Value::from("بند " + std::to_string(r))
                                                    : Value::from("item " + std::to_string(r)));
        }
    sheet.print.gridlines = true;
    sheet.print.headings = true;
    return orlith_bench::session_of(std::move(book));
}

// One command run again and again; "peak_MiB" is the resident set it added,
// "MB" the PDF's size when it made one.
void run_print(benchmark::State& state, std::uint32_t rows, const char* id, const nlohmann::json& params,
               Texts texts = Texts::Latin) {
    Session session = printed_sheet(rows, texts);
    long peak = 0;
    double pages = 0, bytes = 0, seconds = 0;
    for (auto _ : state) {
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        const auto began = std::chrono::steady_clock::now();
        auto done = session.execute(id, params);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
        if (!done) {
            state.SkipWithError(done.error().message().c_str());
            return;
        }
        pages = (*done)["pages"].get<double>();
        if (done->contains("bytes")) bytes = (*done)["bytes"].get<double>();
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = bytes / 1e6;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    // Wall time, as a user waits for the file.
    const double runs = static_cast<double>(state.iterations());
    state.counters["ms_per_page"] = pages > 0 && runs > 0 ? seconds * 1000 / runs / pages : 0;
}

std::string out_path() {
    return (std::filesystem::temp_directory_path() / ("orlith_print_bench_" + std::to_string(::getpid()) + ".pdf"))
        .string();
}

// 10,000 rows: 228 pages written to a file.
void export_pdf_10k_rows(benchmark::State& state) {
    const std::string path = out_path();
    run_print(state, 10'000, "file.exportPdf", {{"path", path}});
    std::filesystem::remove(path);
}
BENCHMARK(export_pdf_10k_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with one text cell in ten in five scripts: "fonts_KB" is the embedded
// faces' objects, "face1_KB" … each face's, "MB_without_fonts" the rest.
void export_pdf_10k_rows_five_scripts(benchmark::State& state) {
    const std::string path = out_path();
    run_print(state, 10'000, "file.exportPdf", {{"path", path}}, Texts::World);
    std::ifstream in(path, std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(path);
    // Each face's five objects start with its Type0 font and run to the next
    // face or the cross-reference table.
    std::vector<std::size_t> starts;
    for (std::size_t at = file.find("<< /Type /Font /Subtype /Type0"); at != std::string::npos;
         at = file.find("<< /Type /Font /Subtype /Type0", at + 1))
        starts.push_back(file.rfind("\n", file.rfind(" 0 obj", at)) + 1);
    starts.push_back(file.rfind("xref\n"));
    double fonts = 0;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        const double bytes = double(starts[i + 1] - starts[i]);
        state.counters["face" + std::to_string(i + 1) + "_KB"] = bytes / 1e3;
        fonts += bytes;
    }
    state.counters["fonts_KB"] = fonts / 1e3;
    state.counters["MB_without_fonts"] = (double(file.size()) - fonts) / 1e6;
}
BENCHMARK(export_pdf_10k_rows_five_scripts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with every text cell in Arabic: each laid out right to left and shaped.
void export_pdf_10k_rows_arabic(benchmark::State& state) {
    const std::string path = out_path();
    run_print(state, 10'000, "file.exportPdf", {{"path", path}}, Texts::Arabic);
    std::filesystem::remove(path);
}
BENCHMARK(export_pdf_10k_rows_arabic)->Unit(benchmark::kMillisecond)->Iterations(3);

void print_preview_10k_rows(benchmark::State& state) { run_print(state, 10'000, "file.printPreview", {}); }
BENCHMARK(print_preview_10k_rows)->Unit(benchmark::kMillisecond);

// 100,000 rows would print 2,273 pages; the request stops at 2,000.
void export_pdf_cut_at_2000_pages(benchmark::State& state) {
    const std::string path = out_path();
    run_print(state, 100'000, "file.exportPdf", {{"path", path}});
    std::filesystem::remove(path);
}
BENCHMARK(export_pdf_cut_at_2000_pages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
