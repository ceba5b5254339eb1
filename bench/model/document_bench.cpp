#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <orlith_model/doc/file.h>
#include <orlith_model/doc/workbook.h>

// The native document of one sheet of a million number cells (100,000 rows of
// 10 columns), written and read by the model (as text and as a file) and, for
// comparison, parsed and dumped by nlohmann-json. The memory figures run alone
// best: --benchmark_filter=peak
//
// The file benchmarks save to a temporary file removed at exit; with
// ORLITH_BENCH_DOC=FILE they save to FILE and keep it, the input for timing
// model_json_check as a whole process:
//   ORLITH_BENCH_DOC=/tmp/million.json bench_model --benchmark_filter=save_million_file
namespace {

using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::workbook::Workbook;
namespace doc = orlith_model::doc;

const Workbook& million_book() {
    static const Workbook book = [] {
        Workbook b = Workbook::make();
        auto& cells = b.sheet_mut(0)->cells;
        for (std::uint32_t r = 0; r < 100000; ++r)
            for (std::uint32_t c = 0; c < 10; ++c) cells.set(r, c, Cell{Value::number((r * 10.0 + c) * 0.37), {}, 0});
        return b;
    }();
    return book;
}

const std::string& million_text() {
    static const std::string text = [] {
        std::string out;
        (void)doc::write(million_book(), out);  // the readers report a text that is not whole
        return out;
    }();
    return text;
}

double heap_in_use() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Reads a "Vm...:  N kB" line of /proc/self/status, in bytes.
double status_bytes(const char* field) {
    double bytes = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, length) == 0) bytes = std::atof(line + length + 1) * 1024;
        std::fclose(f);
    }
    return bytes;
}

// Starts the peak resident size afresh from what is resident now.
void reset_peak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void write_million(benchmark::State& state) {
    million_book();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        if (!doc::write(million_book(), out)) state.SkipWithError("the document did not write");
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(write_million)->Unit(benchmark::kMillisecond)->Iterations(3);

void read_million(benchmark::State& state) {
    const std::string& text = million_text();
    for (auto _ : state) {
        auto book = doc::read(text);
        if (!book || book->sheets[0]->cells.len() != 1000000) state.SkipWithError("document did not read back");
        benchmark::DoNotOptimize(book);
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(read_million)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident growth while reading, against the model that remains.
void peak_read_million(benchmark::State& state) {
    const std::string& text = million_text();
    for (auto _ : state) {
        malloc_trim(0);
        const double heap_before = heap_in_use();
        const double rss_before = status_bytes("VmRSS:");
        reset_peak();
        auto book = doc::read(text);
        state.counters["peak_growth_MB"] = (status_bytes("VmHWM:") - rss_before) / 1e6;
        state.counters["model_MB"] = (heap_in_use() - heap_before) / 1e6;
        benchmark::DoNotOptimize(book);
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(peak_read_million)->Unit(benchmark::kMillisecond)->Iterations(1);

// Where the file benchmarks save; a file of our own choosing goes at exit.
class MillionFile {
public:
    MillionFile() {
        if (const char* given = std::getenv("ORLITH_BENCH_DOC")) {
            path_ = given;
        } else {
            path_ = std::filesystem::temp_directory_path() / ("orlith-million-" + std::to_string(::getpid()) + ".json");
            owned_ = true;
        }
    }
    ~MillionFile() {
        std::error_code ignored;
        if (owned_) std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool owned_ = false;
};

const std::filesystem::path& million_file() {
    static const MillionFile file;
    return file.path();
}

void save_million_file(benchmark::State& state) {
    million_book();
    for (auto _ : state) {
        const auto saved = doc::save_file(million_book(), million_file());
        if (!saved) state.SkipWithError(saved.error().c_str());
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(million_file())) / 1e6;
}
BENCHMARK(save_million_file)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saves the document once when no earlier benchmark has.
bool million_file_saved() {
    static const bool saved = std::filesystem::exists(million_file()) || doc::save_file(million_book(), million_file());
    return saved;
}

void open_million_file(benchmark::State& state) {
    if (!million_file_saved()) state.SkipWithError("the document could not be saved");
    for (auto _ : state) {
        auto book = doc::open_file(million_file());
        if (!book || book->sheets[0]->cells.len() != 1000000) state.SkipWithError("document did not open");
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(open_million_file)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident growth while opening the mapped file: the model and a few
// megabytes of the file, not the whole text.
void peak_open_million_file(benchmark::State& state) {
    if (!million_file_saved()) state.SkipWithError("the document could not be saved");
    for (auto _ : state) {
        malloc_trim(0);
        const double heap_before = heap_in_use();
        const double rss_before = status_bytes("VmRSS:");
        reset_peak();
        auto book = doc::open_file(million_file());
        state.counters["peak_growth_MB"] = (status_bytes("VmHWM:") - rss_before) / 1e6;
        state.counters["model_MB"] = (heap_in_use() - heap_before) / 1e6;
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(peak_open_million_file)->Unit(benchmark::kMillisecond)->Iterations(1);

void nlohmann_parse_million(benchmark::State& state) {
    const std::string& text = million_text();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(nlohmann_parse_million)->Unit(benchmark::kMillisecond)->Iterations(2);

void nlohmann_peak_parse_million(benchmark::State& state) {
    const std::string& text = million_text();
    for (auto _ : state) {
        malloc_trim(0);
        const double rss_before = status_bytes("VmRSS:");
        reset_peak();
        auto value = nlohmann::json::parse(text);
        state.counters["peak_growth_MB"] = (status_bytes("VmHWM:") - rss_before) / 1e6;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(nlohmann_peak_parse_million)->Unit(benchmark::kMillisecond)->Iterations(1);

void nlohmann_dump_million(benchmark::State& state) {
    const auto value = nlohmann::json::parse(million_text());
    for (auto _ : state) {
        std::string out = value.dump(2);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(nlohmann_dump_million)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
