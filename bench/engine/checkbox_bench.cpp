#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

constexpr const char* BLOCK = "A1:J10000";  // 100,000 cells

// A new workbook whose block holds numbers, each of its ten columns in a style of its own.
void ten_styled_columns(Session& session) {
    auto& doc = *session.active_doc();
    auto book = *doc.wb;
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t col = 0; col < 10; ++col) {
        orlith_model::style::Style style;
        style.font.size = 8.0f + static_cast<float>(col);
        const auto id = book.styles.intern(style);
        for (std::uint32_t row = 0; row < 10'000; ++row)
            sheet.set_cell(row, col, orlith_model::cell::Cell{orlith_core::value::Value::number(row), {}, id});
    }
    doc.wb = orlith_engine::WorkbookHandle(std::move(book));
}

// One command through execution and its transaction on a workbook `prepare`
// fills; "styles_added" counts the styles the command derived.
void measure(benchmark::State& state, const char* method, const json& params,
             const std::function<void(Session&)>& prepare) {
    std::size_t added = 0;
    std::unique_ptr<Session> held;  // dropped while the clock is paused
    for (auto _ : state) {
        state.PauseTiming();
        held = std::make_unique<Session>();
        Session& session = *held;
        session.new_workbook();
        prepare(session);
        const std::size_t styles = session.active_doc()->wb->styles.size();
        state.ResumeTiming();
        auto done = session.execute(method, params);
        state.PauseTiming();
        if (!done) state.SkipWithError(done.error().message().c_str());
        added = session.active_doc()->wb->styles.size() - styles;
        held.reset();
        state.ResumeTiming();
    }
    state.counters["styles_added"] = static_cast<double>(added);
}

void insert_checkboxes(benchmark::State& state) {
    measure(state, "insert.checkbox", {{"range", BLOCK}}, ten_styled_columns);
}

// The selection is the block, every cell an unticked checkbox in one of ten styles.
void toggle_checkboxes(benchmark::State& state) {
    measure(state, "cell.toggleCheckbox", json::object(), [&](Session& session) {
        ten_styled_columns(session);
        if (!session.execute("edit.clearContents", {{"range", BLOCK}}) ||
            !session.execute("insert.checkbox", {{"range", BLOCK}}))
            state.SkipWithError("setting up the checkboxes failed");
        session.active_doc()->sel.ranges = {*orlith_core::addr::RangeRef::parse(BLOCK)};
    });
}

BENCHMARK(insert_checkboxes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(toggle_checkboxes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
