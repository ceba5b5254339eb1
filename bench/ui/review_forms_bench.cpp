/*
 * Times how long dialogs take to open from a kind and a JSON argument, and how long one session
 * query takes on its own. Both benchmarks work on the same app, built once on first use, so
 * whatever a run changes in it stays for the runs after it.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;

struct Opening {
    const char* kind;
    const char* argument;
};

// The benchmark's range value is an index into this table, and the kind comment stands in it twice
// with different arguments, which is why the label shows both parts.
constexpr std::array<Opening, 10> KINDS = {{{"protectSheet", "{}"},
                                            {"unprotectSheet", "{}"},
                                            {"protectWorkbook", "{}"},
                                            {"unprotectWorkbook", "{}"},
                                            {"allowEditRanges", "{}"},
                                            {"openPassword", R"({"path": "/home/me/reports/Budget 2026.xlsx"})"},
                                            {"pageSetup", "{}"},
                                            {"headerFooter", "{}"},
                                            {"comment", "{}"},
                                            {"comment", R"({"threaded": false})"}}};

constexpr int EDIT_RANGES = 100;

// 1,000,000 numbered rows, a note on the active cell and 100 editable ranges.
orlith_ui::SheetApp& app_of_a_busy_sheet() {
    // A static local is built by the first call and reused, and callers fetch it before their
    // timed loop, so the million writes are not measured.
    static orlith_ui::SheetApp app = [] {
        auto made = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
        made.session.new_workbook();
        auto& doc = *made.session.active_doc();
        auto& book = doc.wb.make_mut();
        auto* sheet = book.sheet_mut(book.active_sheet);
        constexpr std::uint32_t ROWS = 1'000'000;
        for (std::uint32_t row = 0; row < ROWS; ++row) sheet->set_value(row, 0, orlith_core::value::Value::number(row));
        sheet->comments.make_mut()[orlith_core::addr::CellRef{ROWS - 1, 0}].text = "checked by the auditors";
        doc.sel = orlith_engine::selection::Selection::at({ROWS - 1, 0});
        // Counts from 1 because i becomes a row number in A1 notation: i = 2 adds Range 2 over
        // B2:D2 with the password pw.
        for (int i = 1; i <= EDIT_RANGES; ++i) {
            const std::string row = std::to_string(i);
            (void)made.session.run("review.allowEditRanges",
                                   {{"action", "add"}, {"title", "Range " + row}, {"range", "B" + row + ":D" + row},
                                    {"password", i % 2 == 0 ? "pw" : ""}});
        }
        return made;
    }();
    return app;
}

// Opening one kind: its fields and every starting value read from the document.
void review_form_open(benchmark::State& state) {
    auto& app = app_of_a_busy_sheet();
    const Opening& opening = KINDS[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(opening.kind) + " " + opening.argument);
    // Parsed before the loop to keep JSON parsing out of the measured time.
    const json argument = json::parse(opening.argument);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::dialogs::Dialog::open(app, opening.kind, argument));
}
// DenseRange includes its upper bound, so ten entries give 0 to 9.
BENCHMARK(review_form_open)->DenseRange(0, KINDS.size() - 1)->Unit(benchmark::kMicrosecond);

// The editable-ranges query alone, which the Allow Edit Ranges dialog runs once on opening.
void edit_range_query(benchmark::State& state) {
    auto& app = app_of_a_busy_sheet();
    for (auto _ : state) benchmark::DoNotOptimize(app.session.run("review.allowEditRanges", json::object()));
}
BENCHMARK(edit_range_query)->Unit(benchmark::kMicrosecond);

}  // namespace
