/*
 * Times opening each of twelve form dialogs against one very large sheet. The app is built on
 * first use and shared by the runs that follow, so the costly fill happens once and outside the
 * timed loop.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;

constexpr std::array<const char*, 12> FORM_KINDS = {"series",      "insertCells", "insertPaste",  "deleteCells",
                                               "rowHeight",   "columnWidth", "defaultWidth", "renameSheet",
                                               "moveSheet",   "unhideSheet", "pasteSpecial", "goToSpecial"};

// A sheet of 1,000,000 numbered rows with the active cell on the last one.
orlith_ui::SheetApp& app_of_million_rows() {
    // A static local, because the library may call a benchmark function several times while it
    // settles the iteration count.
    static orlith_ui::SheetApp app = [] {
        auto made = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
        made.session.new_workbook();
        auto& doc = *made.session.active_doc();
        auto& book = doc.wb.make_mut();
        auto* sheet = book.sheet_mut(book.active_sheet);
        constexpr std::uint32_t ROWS = 1'000'000;
        for (std::uint32_t row = 0; row < ROWS; ++row) sheet->set_value(row, 0, orlith_core::value::Value::number(row));
        // Every second column from 0 to 198 gets a size of its own, 100 records in all.
        for (std::uint32_t col = 0; col < 200; col += 2) sheet->cols.make_mut()[col].size = 80.0f;
        doc.sel = orlith_engine::selection::Selection::at({ROWS - 1, 0});
        return made;
    }();
    return app;
}

// Opening one form kind: its fields and every default read from the document.
void form_dialog_open(benchmark::State& state) {
    auto& app = app_of_million_rows();
    const char* kind = FORM_KINDS[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(kind);
    const json argument = {{"sheets", {"Q1", "Q2"}}, {"sheet", 1}};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::dialogs::Dialog::open(app, kind, argument));
}
// DenseRange includes both ends, hence the minus one: arguments 0 to 11 index the array.
BENCHMARK(form_dialog_open)->DenseRange(0, FORM_KINDS.size() - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
