#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace edit = orlith_engine::cmd::edit;

constexpr std::uint32_t STYLES = 4;

// 100,000 rows × 10 columns of numbers in STYLES distinct styles, by column.
Workbook styled_numbers() {
    Workbook book = Workbook::make();
    orlith_model::style::StyleId ids[STYLES];
    for (std::uint32_t i = 0; i < STYLES; ++i) {
        orlith_model::style::Style style;
        style.font.size = 20.0f + static_cast<float>(i);
        ids[i] = book.styles.intern(style);
    }
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col)
            sheet.set_cell(row, col, {Value::number(row + col * 0.25), {}, ids[col % STYLES]});
    return book;
}

// Pastes `params` into the active document, putting its workbook back between runs.
void paste_repeatedly(benchmark::State& state, Session& session, const nlohmann::json& params) {
    const orlith_engine::WorkbookHandle original = session.active_doc()->wb;
    for (auto _ : state) {
        if (auto done = edit::paste_special(session, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        session.active_doc()->wb = original;
        state.ResumeTiming();
    }
}

// 1,000,000 copied cells pasted beside themselves, through the transaction.
void paste_1m_same_document(benchmark::State& state) {
    Session session = session_of(styled_numbers());
    (void)edit::copy(session, {{"range", "A1:J100000"}});
    paste_repeatedly(state, session, {{"at", "L1"}});
}
BENCHMARK(paste_1m_same_document)->Unit(benchmark::kMillisecond);

// The same into a new document: each of the STYLES styles is interned once.
void paste_1m_other_document(benchmark::State& state) {
    Session session = session_of(styled_numbers());
    (void)edit::copy(session, {{"range", "A1:J100000"}});
    session.new_workbook();
    const std::size_t before = session.active_doc()->wb->styles.size();
    paste_repeatedly(state, session, {{"at", "L1"}});
    (void)edit::paste_special(session, {{"at", "L1"}});
    if (session.active_doc()->wb->styles.size() != before + STYLES)
        state.SkipWithError("the styles were not interned once each");
}
BENCHMARK(paste_1m_other_document)->Unit(benchmark::kMillisecond);

// One cell tiled over a 4,000,000-cell selection.
void paste_tiled_4m(benchmark::State& state) {
    Session session = session_of(styled_numbers());
    (void)edit::copy(session, {{"range", "B2"}});
    const orlith_core::addr::RangeRef selected{{0, 20}, {999'999, 23}};
    session.active_doc()->sel = orlith_engine::selection::Selection{selected.start, selected.start, {selected}};
    paste_repeatedly(state, session, nlohmann::json::object());
}
BENCHMARK(paste_tiled_4m)->Unit(benchmark::kMillisecond);

// 100,000 cells under one rule pasted as validation onto a column under
// another: each target gets a one-cell rule, and none looks at the new ones.
void paste_validation_100k(benchmark::State& state) {
    Workbook book = styled_numbers();
    orlith_model::features::Validation rule;
    rule.ranges = {{{0, 0}, {99'999, 0}}};
    rule.kind = orlith_model::features::ValidationKind::Whole;
    rule.f1 = "A1";
    book.sheet_mut(0)->validations.push_back(rule);
    rule.ranges = {{{0, 11}, {99'999, 11}}};
    book.sheet_mut(0)->validations.push_back(rule);
    Session session = session_of(std::move(book));
    (void)edit::copy(session, {{"range", "A1:A100000"}});
    paste_repeatedly(state, session, {{"at", "L1"}, {"what", "validation"}});
}
BENCHMARK(paste_validation_100k)->Unit(benchmark::kMillisecond);

}  // namespace
