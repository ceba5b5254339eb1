/*
 * Times the two directions of the X11 clipboard: copying a block of cells out through the
 * controller, and reading a large HTML selection that another program owns. Both need a display
 * and xclip, and are skipped with an error when either is missing. Workbook, HTML file and
 * clipboard connection are prepared before the timed loop, so only the copy or the read is
 * measured.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "orlith_ui/sheet_app.h"
#include "services/desktop.h"
#include "services/spawn.h"
#include "services/x11_clipboard.h"

namespace {

using nlohmann::json;

// SkipWithError only marks the run as failed, so callers must return on false. An empty DISPLAY
// counts as none.
bool clipboard_at_hand(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return false;
    }
    if (!orlith::services::on_path("xclip")) {
        state.SkipWithError("xclip is not installed (scripts/setup)");
        return false;
    }
    return true;
}

// "edit.copy" of 100 x 100 numbers through the controller onto the X11
// clipboard, as HTML and text: the interface thread's share of a copy.
void BM_CopyTenThousandCellsWithHtml(benchmark::State& state) {
    if (!clipboard_at_hand(state)) return;
    auto cell = std::make_shared<orlith::services::ClipboardCell>();
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith::services::desktop({}, cell));
    app.session.new_workbook();
    json rows = json::array();
    for (int r = 0; r < 100; ++r) {
        json row = json::array();
        for (int c = 0; c < 100; ++c) row.push_back(r * 100 + c + 0.5);
        rows.push_back(row);
    }
    // CV is the 100th column (78 up to BZ, then 22), so the range matches the 100 x 100 values,
    // which run from 0.5 to 9999.5.
    if (!app.session.run("range.setValues", {{"range", "A1:CV100"}, {"values", rows}})) {
        state.SkipWithError("no values");
        return;
    }
    (void)app.session.run("selection.set", {{"range", "A1:CV100"}});
    orlith_ui::gui::Context ctx;
    for (auto _ : state) {
        app.copy_to_clipboard(ctx, "edit.copy");
        // A copy that reaches the X11 clipboard is expected to leave no command in the context;
        // one found here counts as a failure.
        if (!ctx.viewport_commands.empty()) state.SkipWithError("the HTML clipboard failed");
    }
}
BENCHMARK(BM_CopyTenThousandCellsWithHtml)->Unit(benchmark::kMillisecond)->Iterations(20);

// 4 MiB of HTML that xclip owns, read in steps (INCR) by our clipboard.
void BM_ReadFourMiBHtmlFromXclip(benchmark::State& state) {
    if (!clipboard_at_hand(state)) return;
    const auto file = std::filesystem::temp_directory_path() / "orlith_bench_clipboard.html";
    std::string html = "<table>";
    while (html.size() < 4 * 1024 * 1024) html += "<tr><td>12345</td><td>abcdef</td></tr>";
    std::ofstream(file, std::ios::binary) << html;
    auto opened = orlith::services::X11Clipboard::open();
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    auto started =
        orlith::services::start_program("xclip", {"-selection", "clipboard", "-t", "text/html", "-i", file.string()});
    // xclip goes to the background once it has its input, so this wait ends while a child still
    // serves the selection. The pause after it gives that child time to take ownership.
    if (started) (void)orlith::services::wait_for_exit(started.value());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto _ : state) {
        // Compares with the real length, since whole rows carry the text slightly past 4 MiB. Only
        // the size is checked, not the content.
        auto read = opened.value()->html();
        if (!read || read->size() != html.size()) state.SkipWithError("the read failed");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadFourMiBHtmlFromXclip)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
