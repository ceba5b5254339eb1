// The sheet writer's features: 100,000 conditional formats over 1,000 distinct looks;
// 1,000 and 10,000 tables named alike over 10 sheets; 10,000 notes and 1,000 threads on one sheet.
// Each run writes the sheets into a fresh package, without deflation.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::CfRule;
using orlith_model::features::Comment;
using orlith_model::workbook::Workbook;

Workbook cond_formats_book() {
    auto book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t i = 0; i < 100'000; ++i) {
        orlith_model::style::Style look;
        // Font sizes run from 8.0 to 107.9 in steps of 0.1 and are all that sets the looks apart;
        // i = 1,000 repeats the look of i = 0, so each look occurs 100 times.
        look.font.size = 8.0f + float(i % 1000) / 10.0f;
        CfRule::CellIs rule;
        rule.op = orlith_model::features::CfOperator::Greater;
        rule.a = std::to_string(i);
        // Each rule wraps a style of its own, so equal looks are equal in value but do not share
        // one handle.
        rule.style.value = orlith_core::Shared<orlith_model::style::Style>(look);
        orlith_model::features::CondFormat format;
        format.ranges = {RangeRef{{i, 0}, {i, 3}}};
        format.rule = rule;
        // Priorities run against the order of storage: the first format gets 100,000 and the last
        // gets 1, with no value used twice.
        format.priority = 100'000 - i;
        sheet.cond_formats.push_back(std::move(format));
    }
    return book;
}

Workbook tables_book(std::uint32_t per_sheet) {
    auto book = Workbook::make();
    // Starts at 1 because a new workbook already has its first sheet; nine more make the ten that
    // the next loop fills.
    for (int s = 1; s < 10; ++s) {
        book.sheets.push_back(
            orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("S" + std::to_string(s))));
    }
    for (std::size_t s = 0; s < 10; ++s) {
        auto& sheet = *book.sheet_mut(s);
        for (std::uint32_t t = 0; t < per_sheet; ++t) {
            orlith_model::features::Table table;
            table.name = "Sales";
            // Each table takes three rows and two columns, and the tables follow each other
            // without a gap or overlap: table 0 has rows 0 to 2, table 1 rows 3 to 5.
            table.range = RangeRef{{t * 3, 0}, {t * 3 + 2, 1}};
            table.header_row = true;
            sheet.tables.push_back(std::move(table));
        }
    }
    return book;
}

Workbook notes_book() {
    auto book = Workbook::make();
    // Write access to the comment map is taken once, before the loop, and the reference is used
    // for all 11,000 entries.
    auto& comments = book.sheet_mut(0)->comments.make_mut();
    for (std::uint32_t i = 0; i < 11'000; ++i) {
        Comment c;
        c.author = "Author " + std::to_string(i % 50);
        c.text = "Note number " + std::to_string(i);
        // The first 10,000 entries stay plain notes; the last 1,000 become threads with one reply
        // each.
        if (i >= 10'000) {
            c.threaded = true;
            c.replies = {{"Other", "a reply"}};
            c.dates = {"2024-01-31T12:00:00Z"};
        }
        comments[CellRef{i, 2}] = std::move(c);
    }
    return book;
}

// One output object serves all sheets of a pass, so whatever the writer keeps in it carries over
// from sheet to sheet, and a new one starts each pass. The byte total covers the sheet parts alone
// and is there to keep the work from being optimised away.
void write_all(benchmark::State& state, const Workbook& book) {
    for (auto _ : state) {
        orlith_xlsx::write::Out out;
        std::size_t bytes = 0;
        for (std::size_t s = 0; s < book.sheets.size(); ++s) {
            bytes += orlith_xlsx::sheet_write::write_sheet(book, s, false, out).xml.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_WriteCondFormats100k(benchmark::State& state) {
    // The library may call this function several times while it settles the number of passes; a
    // static book is built only once.
    static const Workbook book = cond_formats_book();
    write_all(state, book);
}
BENCHMARK(BM_WriteCondFormats100k)->Unit(benchmark::kMillisecond);

// Ten sheets of n tables each: time per table stays flat as n grows.
void BM_WriteTablesNamedAlike(benchmark::State& state) {
    // Not static, unlike the other books here, because its size depends on the argument.
    const Workbook book = tables_book(std::uint32_t(state.range(0)));
    write_all(state, book);
    // Counts tables, so the reported rate is tables per second: 1,000 per pass for the argument
    // 100 and 10,000 for 1000.
    state.SetItemsProcessed(state.iterations() * 10 * state.range(0));
}
BENCHMARK(BM_WriteTablesNamedAlike)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WriteNotes10kThreads1k(benchmark::State& state) {
    static const Workbook book = notes_book();
    write_all(state, book);
}
BENCHMARK(BM_WriteNotes10kThreads1k)->Unit(benchmark::kMillisecond);

}  // namespace
