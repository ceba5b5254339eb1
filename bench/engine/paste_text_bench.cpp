#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/paste_text.h"
#include "orlith_engine/session.h"

namespace {

using orlith_engine::Session;
namespace edit = orlith_engine::cmd::edit;

// rows of ten fields, numbers, texts and "12 units" alternating, as text and as
// the HTML table a spreadsheet program would put beside it.
std::pair<std::string, std::string> clipboard(std::uint32_t rows) {
    std::string text;
    std::string html = "<table>";
    for (std::uint32_t r = 0; r < rows; ++r) {
        html += "<tr>";
        for (std::uint32_t c = 0; c < 10; ++c) {
            const std::string n = std::to_string(r * 10 + c);
            const std::string field = c % 3 == 0 ? n : c % 3 == 1 ? "item " + n : n + " units";
            text += field;
            text += c < 9 ? '\t' : '\n';
            html += c % 3 == 1 ? "<td>" : "<td x:num=\"" + n + "\">";
            html += field + "</td>";
        }
        html += "</tr>";
    }
    return {std::move(text), html + "</table>"};
}

// 100,000 fields pasted through the command, HTML numbers included.
void paste_text_100k(benchmark::State& state) {
    Session session;
    session.new_workbook();
    const auto [text, html] = clipboard(10'000);
    const orlith_engine::WorkbookHandle original = session.active_doc()->wb;
    for (auto _ : state) {
        auto done = edit::paste(session, {{"at", "A1"}, {"text", text}, {"html", html}});
        if (!done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        session.active_doc()->wb = original;
        state.ResumeTiming();
    }
}
BENCHMARK(paste_text_100k)->Unit(benchmark::kMillisecond);

// The scanner over 16 MiB of table markup.
void scan_html_16m(benchmark::State& state) {
    std::string html = clipboard(60'000).second;
    html.resize(edit::MAX_HTML_BYTES);
    for (auto _ : state) benchmark::DoNotOptimize(edit::html_rows(html));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(html.size()));
}
BENCHMARK(scan_html_16m)->Unit(benchmark::kMillisecond);

// 66 KB of rows that span the sheet, between rows of two cells, read for a text as wide as the sheet.
void scan_sheet_wide_spans_66k(benchmark::State& state) {
    std::string html = "<table>";
    while (html.size() < 66'000) html += "<tr><td colspan=16384>x</td></tr><tr><td>1</td><td>2</td></tr>";
    html += "</table>";
    for (auto _ : state) benchmark::DoNotOptimize(edit::html_rows(html, orlith_engine::clip_html::MAX_ROW_CELLS));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(html.size()));
}
BENCHMARK(scan_sheet_wide_spans_66k)->Unit(benchmark::kMillisecond);

}  // namespace
