/*
 * Times flash fill twice over: as the edit.flashFill command on a million rows of names, and as
 * the bare learning step on one long example. The command benchmark gives each pass a new session
 * holding a copy of a workbook that is built once and kept. The learning benchmark needs no
 * session and calls fill::learn directly with a source and target pair.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/fill/flash.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// "Name{i} Surname{i}" in A1:A1000000 and one example beside the first.
const Workbook& names_book() {
    // Built on the first call and kept for the life of the program, so the million texts are
    // composed once. It is const, so the passes cannot change it.
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        auto& sheet = *wb.sheet_mut(0);
        orlith_model::store::CellStore::Builder cells;
        for (std::uint32_t row = 0; row < 1'000'000; ++row) {
            const std::string n = std::to_string(row);
            (void)cells.append(row, 0, {Value::from("Name" + n + " Surname" + n), {}, 0});
            // B1 is the only cell given in column B, and the one example to learn from: "Name0
            // Surname0" becomes "SURNAME0, N.".
            if (row == 0) (void)cells.append(row, 1, {Value::from("SURNAME0, N."), {}, 0});
        }
        sheet.cells = cells.finish();
        return wb;
    }();
    return book;
}

// Learns from the first row and fills the 999,999 rows below.
void flash_fill_1m_rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Session session;
        // A new document each time, since a filled column B would leave the next pass nothing to
        // do.
        session.docs.push_back(orlith_engine::DocState::make(names_book(), std::nullopt, "Book1"));
        state.ResumeTiming();
        auto done = cmd::execute_with(cmd::edit::specs(), session, "edit.flashFill", {{"range", "B2"}});
        if (!done) state.SkipWithError(done.error().message().c_str());
    }
}
BENCHMARK(flash_fill_1m_rows)->Unit(benchmark::kMillisecond)->Iterations(2);

// One source of 200 characters (20 words of nine, blanks and a final stop);
// the target is their upper-case forms in reverse, each with an initial.
void learn_200_characters(benchmark::State& state) {
    std::string source;
    std::string target;
    for (int i = 0; i < 20; ++i) {
        // For i = 0 this is "wordaaaaa". Twenty words of nine characters, 19 blanks and the stop
        // make 180 + 19 + 1 = 200.
        const std::string word = "word" + std::string(5, static_cast<char>('a' + i));
        source += (i ? " " : "") + word;
        std::string upper = word;
        // The shift is right only for lower-case letters, and the words hold nothing else: i ends
        // at 19, the letter t.
        for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
        // Putting each new piece in front reverses the order. After two words the target is
        // "WORDBBBBB/wWORDAAAAA/w".
        target = upper + "/" + word.substr(0, 1) + target;
    }
    source += '.';
    const std::vector<orlith_engine::fill::Example> examples = {{source, target}};
    // One untimed call first, so that a failure to learn is reported instead of being timed.
    if (!orlith_engine::fill::learn(examples)) state.SkipWithError("nothing learnt");
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::fill::learn(examples));
}
BENCHMARK(learn_200_characters)->Unit(benchmark::kMicrosecond);

}  // namespace
