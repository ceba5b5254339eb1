#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/spelling.h"
#include "orlith_engine/cmd/spelling/dictionary.h"
#include "orlith_engine/cmd/spelling/words.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_engine::cmd::spelling::Dictionary;
using orlith_model::workbook::Workbook;

constexpr std::size_t LIST_LINES = 100'000;

// Distinct made-up words of 3 to 12 letters, a tenth of them capitalised, as a system list mixes cases.
std::vector<std::string> made_up_words() {
    std::vector<std::string> words;
    words.reserve(LIST_LINES);
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (std::size_t n = 0; n < LIST_LINES; ++n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        std::string word;
        const std::size_t length = 3 + (seed >> 60) % 10;
        for (std::size_t i = 0; i < length; ++i) word += static_cast<char>('a' + (seed >> (5 * i % 55)) % 26);
        word += static_cast<char>('a' + n % 26);
        word += static_cast<char>('a' + n / 26 % 26);
        word += static_cast<char>('a' + n / 676 % 26);
        word += static_cast<char>('a' + n / 17'576 % 26);  // the last four letters make every word distinct
        if (n % 10 == 0) word.front() = static_cast<char>(word.front() - 'a' + 'A');
        words.push_back(std::move(word));
    }
    return words;
}

const std::string& list_path() {
    static const std::string path = [] {
        std::filesystem::create_directories(ORLITH_BENCH_DATA_DIR);
        const std::string file = std::string(ORLITH_BENCH_DATA_DIR) + "/spelling_words.txt";
        std::ofstream out(file, std::ios::binary);
        for (const std::string& word : made_up_words()) out << word << '\n';
        return file;
    }();
    return path;
}

const Dictionary& made_up_dictionary() {
    static const Dictionary dict = [] {
        const std::string paths[] = {list_path()};
        return orlith_engine::cmd::spelling::load_dictionary(paths);
    }();
    return dict;
}

// Reading and hashing a 100,000-line list, as the first check of a process does.
void load_100k_line_list(benchmark::State& state) {
    const std::string paths[] = {list_path()};
    for (auto _ : state) {
        Dictionary dict = orlith_engine::cmd::spelling::load_dictionary(paths);
        if (dict.words.size() != LIST_LINES) state.SkipWithError("the list did not load whole");
        benchmark::DoNotOptimize(dict);
    }
}
BENCHMARK(load_100k_line_list)->Unit(benchmark::kMillisecond);

// The machine's own list (Debian's wamerican: ~104,000 lines, some of them non-ASCII).
void load_system_list(benchmark::State& state) {
    const std::vector<std::string> paths(orlith_engine::cmd::spelling::SYSTEM_WORD_LISTS.begin(),
                                         orlith_engine::cmd::spelling::SYSTEM_WORD_LISTS.end());
    for (auto _ : state) {
        Dictionary dict = orlith_engine::cmd::spelling::load_dictionary(paths);
        if (dict.empty()) state.SkipWithError("no system word list");
        benchmark::DoNotOptimize(dict);
    }
}
BENCHMARK(load_system_list)->Unit(benchmark::kMillisecond);

// 54 * 10 + 25 candidates looked up.
void suggestions_for_10_letters(benchmark::State& state) {
    const Dictionary& dict = made_up_dictionary();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::cmd::spelling::suggestions("Spellinqqx", dict));
}
BENCHMARK(suggestions_for_10_letters)->Unit(benchmark::kMicrosecond);

// 10,000 text cells of six words each, one misspelled word in every hundredth cell.
void check_10000_text_cells(benchmark::State& state) {
    const std::vector<std::string> words = made_up_words();
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t n = 0; n < 10'000; ++n) {
        std::string text;
        for (std::uint32_t w = 0; w < 6; ++w) text += words[(n * 6 + w) % words.size()] + ", ";
        if (n % 100 == 0) text += "qzxqzx";
        sheet->set_value(n / 10, n % 10, Value::from(text));
    }
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    const Dictionary& dict = made_up_dictionary();
    for (auto _ : state) {
        auto checked = orlith_engine::cmd::spelling::spelling(session, json::object(), dict);
        if (!checked || (*checked)["issues"].size() != 100) state.SkipWithError("not 100 issues");
        benchmark::DoNotOptimize(checked);
    }
}
BENCHMARK(check_10000_text_cells)->Unit(benchmark::kMillisecond);

// 1,000,000 stored numbers on the active sheet of two.
void statistics_of_1m_cells(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t n = 0; n < 1'000'000; ++n) sheet->set_value(n / 20, n % 20, Value::number(n));
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    for (auto _ : state) {
        auto counted = session.execute("review.workbookStatistics", json::object());
        if (!counted) state.SkipWithError(counted.error().message().c_str());
        benchmark::DoNotOptimize(counted);
    }
}
BENCHMARK(statistics_of_1m_cells)->Unit(benchmark::kMillisecond);

}  // namespace
