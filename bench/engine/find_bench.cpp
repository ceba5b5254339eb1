/*
 * Times three editing commands, edit.find, edit.replace and edit.goToSpecial, over sheets of
 * 100,000 to 1,000,000 stored cells. Two of the benchmarks share one builder of a formatted
 * million-cell workbook, the third fills its own sparse one, and each wraps the book in a session
 * before the clock starts. Commands then go through execute_with and the edit specs, so the
 * figures cover the command as a caller runs it. Whatever a run changes is put back before the
 * next, so that passes stay comparable.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

constexpr std::uint32_t ROWS = 100'000;  // ten columns: 1,000,000 cells

// 1,000,000 numbers under four number formats; every hundredth row holds the text "cat" in column A.
Session million_cells() {
    // The book is filled completely before it is moved into the document at the end, because the
    // sheet reference taken below belongs to this local book.
    Workbook book = Workbook::make();
    orlith_model::style::StyleId styles[4] = {0, 0, 0, 0};
    const char* codes[] = {"#,##0", "0.00%", "0.0E+00", "[$-409]d-mmm-yy"};
    for (int i = 0; i < 4; ++i) {
        // Each style starts as a copy of style 0 and differs from it in the number format alone.
        orlith_model::style::Style style = book.styles.get(0);
        style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(codes[i]));
        styles[i] = book.styles.intern(std::move(style));
    }
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        for (std::uint32_t c = 0; c < 10; ++c) {
            // Rows 0, 10, 20 and so on put the text in column A, which makes 10,000 texts.
            // Elsewhere the value encodes its position: row index 1231, column 0 holds 12310.5.
            Value value = (c == 0 && r % 10 == 0) ? Value::from("cat") : Value::number(r * 10.0 + c + 0.5);
            sheet.set_cell(r, c, orlith_model::cell::Cell{.value = std::move(value), .formula = {}, .style = styles[c % 4]});
        }
    }
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// "edit.find" listing every match among 1,000,000 formatted cells.
void find_all_1m(benchmark::State& state) {
    Session session = million_cells();
    // No stored value contains a comma. Only the grouping of the #,##0 columns (indexes 0, 4 and
    // 8) can show one, as for 12310.5, which displays with 12,3 at its start. Arg(0) runs with
    // matchCase false, Arg(1) with it true.
    json params = {{"what", "12,3"}, {"all", true}, {"matchCase", state.range(0) == 1}};
    for (auto _ : state) benchmark::DoNotOptimize(cmd::execute_with(cmd::edit::specs(), session, "edit.find", params));
}
BENCHMARK(find_all_1m)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "edit.replace" of 10,000 matches among 1,000,000 cells; undone outside the timing.
void replace_10k_of_1m(benchmark::State& state) {
    Session session = million_cells();
    const json params = {{"what", "cat"}, {"with", "dog"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cmd::execute_with(cmd::edit::specs(), session, "edit.replace", params));
        // Without the undo, the second pass would find only "dog" and have nothing to replace.
        state.PauseTiming();
        (void)cmd::execute_with(cmd::edit::specs(), session, "edit.undo", json::object());
        state.ResumeTiming();
    }
}
BENCHMARK(replace_10k_of_1m)->Unit(benchmark::kMillisecond);

// "edit.goToSpecial" blanks over the 4,000,000 positions of A1:D1000000, a tenth of them stored.
void go_to_special_4m(benchmark::State& state) {
    Workbook book = Workbook::make();
    // One value goes in each tenth row, 100,000 in all. As r is a multiple of ten, r % 4 is 0 or
    // 2, so the values alternate between columns A and C.
    for (std::uint32_t r = 0; r < 1'000'000; r += 10) book.sheet_mut(0)->set_value(r, r % 4, Value::number(r));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    const auto area = *orlith_core::addr::RangeRef::parse("A1:D1000000");
    for (auto _ : state) {
        // The parameters name no range, so the area comes from the selection, set again for each
        // pass so that they all start alike.
        session.active_doc()->sel.ranges = {area};
        benchmark::DoNotOptimize(cmd::execute_with(cmd::edit::specs(), session, "edit.goToSpecial", {{"kind", "blanks"}}));
    }
}
BENCHMARK(go_to_special_4m)->Unit(benchmark::kMillisecond);

}  // namespace
