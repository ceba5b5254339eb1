/*
 * Times opening, saving and exporting whole files on disk. The first call of at() makes folder()
 * write the two source files; the benchmarks call it before their loops, so that work isn't timed.
 * file_open starts each run with a new session, while the other two open the document once and
 * repeat one command on that session. Failed commands are reported through run_or_skip.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/io/save.h"
#include "orlith_engine/io/write_file.h"
#include "orlith_engine/session.h"

// Whole file commands on a package and a native document of 1,000,000 numbers.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::workbook::Workbook;

// A folder for this run holding values.xlsx and values.json, 100,000 rows of 10 numbers.
const fs::path& folder() {
    // The initialiser of a function-local static runs once, on the first call, so the benchmarks
    // share one folder and one pair of source files.
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "orlith_file_bench_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // from here on. Without the folder or its files nothing can be measured, hence the aborts.
        if (!::mkdtemp(pattern.data())) std::abort();
        Workbook book = Workbook::make();
        auto& cells = book.sheet_mut(0)->cells;
        for (std::uint32_t r = 0; r < 100000; ++r)
            for (std::uint32_t c = 0; c < 10; ++c) cells.set(r, c, Cell{Value::number(r * 10.0 + c * 0.37), {}, 0});
        for (const char* name : {"values.xlsx", "values.json"}) {
            const std::string path = (fs::path(pattern) / name).string();
            auto bytes = orlith_engine::io::save_bytes(book, path);
            if (!bytes || !orlith_engine::io::write_file(path, *bytes)) std::abort();
        }
        std::atexit([] { fs::remove_all(folder()); });
        return fs::path(pattern);
    }();
    return dir;
}

std::string at(const char* name) { return (folder() / name).string(); }

void run_or_skip(benchmark::State& state, orlith_engine::Session& session, const char* id, json params) {
    if (auto done = session.execute(id, std::move(params)); !done) state.SkipWithError(done.error().message().c_str());
}

void file_open(benchmark::State& state, const char* name) {
    const std::string path = at(name);
    for (auto _ : state) {
        orlith_engine::Session session;
        run_or_skip(state, session, "file.open", {{"path", path}});
        state.PauseTiming();
        // Replacing the session here frees the opened document while the clock is stopped; left to
        // the end of the scope, that would be timed.
        session = orlith_engine::Session();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(file_open, xlsx, "values.xlsx")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(file_open, json, "values.json")->Unit(benchmark::kMillisecond)->Iterations(3);

void file_write(benchmark::State& state, const char* id, const char* target) {
    orlith_engine::Session session;
    run_or_skip(state, session, "file.open", {{"path", at("values.json")}});
    const std::string path = at(target);
    for (auto _ : state) run_or_skip(state, session, id, {{"path", path}});
}
BENCHMARK_CAPTURE(file_write, save_xlsx, "file.save", "out.xlsx")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(file_write, save_json, "file.save", "out.json")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(file_write, export_csv, "file.exportCsv", "out")->Unit(benchmark::kMillisecond)->Iterations(3);

void file_open_already_open(benchmark::State& state) {
    orlith_engine::Session session;
    const json params = {{"path", at("values.json")}};
    // This open loads the file untimed, so the loop times requests for a path the session has
    // already opened. params is copied for each call, as run_or_skip takes it by value.
    run_or_skip(state, session, "file.open", params);
    for (auto _ : state) run_or_skip(state, session, "file.open", params);
}
BENCHMARK(file_open_already_open)->Unit(benchmark::kMicrosecond);

}  // namespace
