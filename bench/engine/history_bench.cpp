/*
 * Times two small operations that commands rely on: stepping back and forth through the history of
 * a large document, and reading a long "range" parameter. The history benchmark assembles its
 * single undo step by hand on a workbook of a million cells, then alternates undo and redo through
 * execution. The range benchmark calls target_ranges directly, so no command's work is mixed into
 * its figure.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include <orlith_engine/cmd/params.h>
#include <orlith_engine/session.h>

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// 100 sheets of 100 × 100 number cells: 1,000,000 cells.
Workbook million_cells() {
    Workbook book = Workbook::make();
    while (book.sheets.size() < 100) book.sheets.emplace_back(Sheet::make(book.next_sheet_name()));
    for (std::size_t i = 0; i < 100; ++i) {
        Sheet* sheet = book.sheet_mut(i);
        for (std::uint32_t row = 0; row < 100; ++row)
            for (std::uint32_t col = 0; col < 100; ++col)
                sheet->set_value(row, col, orlith_core::value::Value::number(row * 100.0 + col));
    }
    return book;
}

// One undo and one redo of a single step, each through execution; the figure
// is per pair.
void undo_redo_one_step_million_cells(benchmark::State& state) {
    Session session;
    session.docs.push_back(DocState::make(million_cells(), std::nullopt, "Book1"));
    // The reference stays valid because no further document is added to docs.
    DocState& doc = session.docs[0];
    // The edit is made on a copy, so the handle in doc.wb still refers to the book as it was
    // before.
    Workbook edited = *doc.wb;
    edited.sheet_mut(0)->set_value(0, 0, orlith_core::value::Value::number(-1));
    // The step has to take doc.wb before the next line replaces it. In the other order, undo would
    // lead back to the edited book.
    doc.undo.push_back({"Typing", doc.sel, doc.wb, {}, {}});
    doc.wb = orlith_engine::WorkbookHandle(std::move(edited));
    const json one = json::object();
    for (auto _ : state) {
        // Each pair ends where it began, with the edit in place and one step to undo, so nothing
        // needs restoring between passes.
        benchmark::DoNotOptimize(session.execute("edit.undo", one));
        benchmark::DoNotOptimize(session.execute("edit.redo", one));
    }
}
BENCHMARK(undo_redo_one_step_million_cells)->Unit(benchmark::kMicrosecond);

// A "range" of 100 pieces, cells, ranges, columns and rows mixed.
void target_ranges_hundred_pieces(benchmark::State& state) {
    Session session;
    session.new_workbook();
    std::string text = "Sheet1!";
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i + 1);
        if (i > 0) text += ",";
        // The four kinds take turns, 25 of each. The text begins "Sheet1!B1,$A$2:C10, D:F ,4:4",
        // where the sheet name stands only before the first piece and the column piece carries
        // blanks on both sides.
        switch (i % 4) {
            case 0: text += "B" + n; break;
            case 1: text += "$A$" + n + ":C" + std::to_string(i + 9); break;
            case 2: text += " D:F "; break;
            default: text += n + ":" + n; break;
        }
    }
    const json params = {{"range", text}};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::cmd::target_ranges(session, params));
}
BENCHMARK(target_ranges_hundred_pieces)->Unit(benchmark::kMicrosecond);

}  // namespace
