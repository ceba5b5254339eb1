#include <benchmark/benchmark.h>
#include <imgui.h>

#include "headless_imgui.h"
#include "orlith_ui/dialogs/find.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;

// Frames of one open dialog over a new workbook, nothing clicked or typed.
struct DialogFrames {
    HeadlessImGui imgui;
    orlith_ui::SheetApp app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    orlith_ui::gui::Context ctx;

    DialogFrames(const char* kind, const json& argument) {
        app.session.new_workbook();
        app.open_dialog(kind, argument);
    }

    void frame() {
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    void run(benchmark::State& state) {
        frame();
        for (auto _ : state) frame();
        if (!app.dialog) {
            state.SkipWithError("the dialog closed");
            return;
        }
        state.counters["items"] = static_cast<double>(app.dialog->items.size());  // drawn, not skipped
    }
};

// One frame of the open zoom form: window, fields, OK and Cancel, nothing confirmed.
void dialog_form_frame(benchmark::State& state) { DialogFrames("zoom", json::object()).run(state); }
BENCHMARK(dialog_form_frame)->Unit(benchmark::kMicrosecond);

// The palette with an empty query: every command of the table looked at, 40 rows drawn.
void command_search_frame(benchmark::State& state) {
    DialogFrames frames("commandSearch", json::object());
    state.counters["commands"] = static_cast<double>(frames.app.session.commands().size());
    frames.run(state);
}
BENCHMARK(command_search_frame)->Unit(benchmark::kMicrosecond);

// The Replace tab with a list of 200 matches from an earlier Find All; no button pressed.
void find_body_frame(benchmark::State& state) {
    DialogFrames frames("find", {{"replace", true}});
    json results = json::array();
    for (int i = 0; i < 200; ++i)
        results.push_back({{"sheet", "Sheet1"}, {"cell", "A" + std::to_string(i + 1)}, {"value", "match"}});
    orlith_ui::dialogs::find::found_all(*frames.app.dialog, json{{"count", 200}, {"results", results}});
    frames.run(state);
}
BENCHMARK(find_body_frame)->Unit(benchmark::kMicrosecond);

// The Formula Builder with an empty search: the whole catalogue matched, 300 rows drawn.
void insert_function_frame(benchmark::State& state) { DialogFrames("insertFunction", json::object()).run(state); }
BENCHMARK(insert_function_frame)->Unit(benchmark::kMicrosecond);

// The Rules Manager over 200 rules, nothing changing between frames.
void manage_rules_frame(benchmark::State& state) {
    DialogFrames frames("manageRules", json::object());
    for (int i = 0; i < 200; ++i) {
        const json params = {{"range", "A" + std::to_string(i + 1) + ",C1:C9"}, {"rule", {{"type", "blanks"}}}};
        if (!frames.app.session.run("home.conditionalFormat", params)) {
            state.SkipWithError("a rule was not added");
            return;
        }
    }
    frames.run(state);
}
BENCHMARK(manage_rules_frame)->Unit(benchmark::kMicrosecond);

// The Name Manager over 1,000 names, nothing changing between frames: the listing is remembered.
void name_manager_frame(benchmark::State& state) {
    DialogFrames frames("nameManager", json::object());
    for (int i = 0; i < 1000; ++i) {
        const json params = {{"name", "Name" + std::to_string(i)}, {"refersTo", "=Sheet1!$A$" + std::to_string(i + 1)}};
        if (!frames.app.session.run("formulas.defineName", params)) {
            state.SkipWithError("a name was not defined");
            return;
        }
    }
    frames.run(state);
}
BENCHMARK(name_manager_frame)->Unit(benchmark::kMicrosecond);

// The Spelling dialog on a word with 20 suggestions, one picked; nothing clicked.
void spelling_frame(benchmark::State& state) {
    DialogFrames frames("spelling", json::object());
    json suggestions = json::array();
    for (int i = 0; i < 20; ++i) suggestions.push_back("word" + std::to_string(i));
    frames.app.dialog->data = json{{"issues", {{{"cell", "A1"}, {"word", "wrod"}, {"suggestions", suggestions}}}}};
    frames.app.dialog->set_value("pick", "word3");
    frames.run(state);
}
BENCHMARK(spelling_frame)->Unit(benchmark::kMicrosecond);

// Data Analysis: argument 0 the list of thirteen tools, 1 the Regression form with its eight fields and output rows.
void analysis_toolpak_frame(benchmark::State& state) {
    const bool form = state.range(0) != 0;
    state.SetLabel(form ? "regression form" : "tool list");
    DialogFrames("analysisToolPak", form ? json{{"tool", "regression"}} : json::object()).run(state);
}
BENCHMARK(analysis_toolpak_frame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Goal Seek's three rows with OK and Cancel, nothing confirmed.
void goal_seek_frame(benchmark::State& state) { DialogFrames("goalSeek", json::object()).run(state); }
BENCHMARK(goal_seek_frame)->Unit(benchmark::kMicrosecond);

// Solver Parameters over 20 constraints, the list scrolling; nothing typed or clicked.
void solver_frame(benchmark::State& state) {
    DialogFrames frames("solver", json::object());
    json constraints = json::array();
    for (int i = 0; i < 20; ++i) constraints.push_back("A" + std::to_string(i + 1) + " <= 10");
    frames.app.dialog->set_value("constraints", std::move(constraints));
    frames.app.dialog->set_value("variables", "A1:A20");
    frames.run(state);
}
BENCHMARK(solver_frame)->Unit(benchmark::kMicrosecond);

// Solver Results with the Keep and Restore choice and both report boxes.
void solver_results_frame(benchmark::State& state) {
    const json result = {{"message", "Solver found a solution. All constraints are satisfied."},
                         {"changed", true},
                         {"values", {{"A1", 4}, {"A2", 6}}},
                         {"original", {{"A1", 1}, {"A2", 1}}},
                         {"model", {{"objective", "B1"}, {"variables", "A1:A2"}}}};
    DialogFrames("solverResults", result).run(state);
}
BENCHMARK(solver_results_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
