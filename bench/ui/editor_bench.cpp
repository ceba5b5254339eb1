#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/editor/column_completion.h"
#include "orlith_ui/editor/formula_refs.h"
#include "orlith_ui/formula_bar/function_info.h"
#include "orlith_ui/formula_locale/canonical.h"
#include "orlith_ui/formula_locale/display.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/formula_bar/editor_widget.h"
#include "orlith_ui/gui/painter.h"
#include "headless_imgui.h"

namespace {

using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// Value completion at its limit: 5,000 texts above and 5,000 below the edited cell,
// each one extending the typed text in the same way, so every row is lowered and
// compared. Argument 1 makes the texts non-ASCII (lowered through ICU).
void BM_ColumnCompletionTenThousandRows(benchmark::State& state) {
    const bool wide = state.range(0) == 1;
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r <= 10000; ++r)
        if (r != 5000) sheet.set_value(r, 0, Value::from(r % 2 ? (wide ? "ÄPFEL GRÜN" : "APPLE PIE") : (wide ? "Äpfel grün" : "Apple pie")));
    const std::string typed = wide ? "äpf" : "app";
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::editor::column_completion(*book.sheet(0), 5000, 0, typed));
}
BENCHMARK(BM_ColumnCompletionTenThousandRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string long_sum(int terms) {
    std::string text = "=A1";
    for (int i = 2; i <= terms; ++i) text += "+A" + std::to_string(i);
    return text;
}

// A Spanish entry of 5,000 terms committed to its stored form.
void BM_CanonicalLongSum(benchmark::State& state) {
    const Workbook book = Workbook::make();
    const std::string entry = long_sum(5000);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::formula_locale::canonical(entry, &book, 0));
}
BENCHMARK(BM_CanonicalLongSum)->Unit(benchmark::kMillisecond);

// The same formula shown in Spanish, as the editor does when it opens.
void BM_DisplayLongSum(benchmark::State& state) {
    const Workbook book = Workbook::make();
    const std::string stored = "=SUM(1.5)+" + long_sum(5000).substr(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            orlith_ui::formula_locale::display(stored, orlith_formula::input::FormulaLocale::Spanish, &book, 0));
}
BENCHMARK(BM_DisplayLongSum)->Unit(benchmark::kMillisecond);

// The whole commit of that Spanish entry in the controller, "cell.set" included.
void BM_CommitSpanishLongSum(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    app.state.language = orlith_ui::i18n::Language::Spanish;
    const std::string entry = long_sum(5000);
    for (auto _ : state) {
        app.begin_edit(entry, false);
        benchmark::DoNotOptimize(app.commit_edit(0, 0, false, false));
    }
}
BENCHMARK(BM_CommitSpanishLongSum)->Unit(benchmark::kMillisecond);

// A frame of the in-cell editor holding the longest entry a cell takes, the caret at
// its end; argument 1 types a character in every frame.
void BM_EditorFrameLongEntry(benchmark::State& state) {
    const bool typing = state.range(0) == 1;
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
    std::string entry;
    for (int i = 0; entry.size() < 32766; ++i) entry += static_cast<char>('a' + i % 26);
    app.begin_edit(entry, false);
    ctx.request_focus(orlith_ui::editor::CELL_EDITOR_ID);
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    for (auto _ : state) {
        ctx.input.events.clear();
        if (typing) {
            ctx.input.events.emplace_back(orlith_ui::gui::event::KeyEvent{orlith_ui::gui::Key::Backspace, true, false, {}, {}});
            ctx.input.events.emplace_back(orlith_ui::gui::event::Text{"z"});
        }
        ImGui::NewFrame();
        painter = orlith_ui::gui::Painter({{0, 0}, {1600, 1000}});
        ImGui::Begin("grid", nullptr, ImGuiWindowFlags_NoDecoration);
        orlith_ui::formula_bar::editor_widget(app, {ctx, painter}, orlith_ui::editor::CELL_EDITOR_ID,
                                              {"cell", 14.9f}, 600, false);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }
    if (!app.editor || app.editor->text.size() != entry.size()) state.SkipWithError("the entry changed length");
}
BENCHMARK(BM_EditorFrameLongEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A sum of 1,000 characters of references; the formula bar's editor with it, its
// references coloured and the hint of the call around the caret. Argument 1 types
// a character in every frame, which also rebuilds the function suggestions.
void BM_EditorFrameFormula(benchmark::State& state) {
    const bool typing = state.range(0) == 1;
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
    std::string entry = "=SUM(A1";
    for (int i = 2; entry.size() < 999; ++i) entry += "+B" + std::to_string(i);
    entry.resize(999);
    app.begin_edit(entry, true);
    ctx.request_focus(orlith_ui::editor::FORMULA_BAR_ID);
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    for (auto _ : state) {
        ctx.input.events.clear();
        if (typing) {
            ctx.input.events.emplace_back(orlith_ui::gui::event::KeyEvent{orlith_ui::gui::Key::Backspace, true, false, {}, {}});
            ctx.input.events.emplace_back(orlith_ui::gui::event::Text{"1"});
        }
        ImGui::NewFrame();
        painter = orlith_ui::gui::Painter({{0, 0}, {1600, 1000}});
        ImGui::Begin("formula_bar", nullptr, ImGuiWindowFlags_NoDecoration);
        orlith_ui::formula_bar::editor_widget(app, {ctx, painter}, orlith_ui::editor::FORMULA_BAR_ID, {"ui", 13}, 1200,
                                              true);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }
    if (!app.editor || app.editor->text.size() != entry.size()) state.SkipWithError("the entry changed length");
}
BENCHMARK(BM_EditorFrameFormula)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The references of a formula of 200 bytes, as every frame of an entry lays them out.
void BM_FormulaRefs200Bytes(benchmark::State& state) {
    std::string formula = "=SUM(Sheet2!A1:B3)";
    for (int i = 1; formula.size() < 190; ++i) formula += "+$C$" + std::to_string(i) + "*d" + std::to_string(i);
    formula.resize(200);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::editor::formula_refs(formula));
}
BENCHMARK(BM_FormulaRefs200Bytes)->Unit(benchmark::kMicrosecond);

// The process-wide function names once built.
void BM_FunctionNames(benchmark::State& state) {
    (void)orlith_ui::formula_bar::function_names();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::formula_bar::function_names().size());
}
BENCHMARK(BM_FunctionNames);

}  // namespace
