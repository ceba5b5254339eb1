/*
 * Runs small edit bodies through cmd::edit_txn and cmd::commit and checks what ends up in the
 * session. A body works on a Ctx: it changes sheets through sheet_mut, lists the touched cells in
 * ctx.changed, and may set a selection or recalc_all. On success a new workbook handle is
 * installed in the document; on an error the old one stays. Tests keep a copy of the earlier
 * handle and compare pointers with ptr_eq, which shows what was replaced and what is still shared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/session.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_engine::DocState;
using orlith_engine::EngineError;
using orlith_engine::Session;
using orlith_engine::cmd::Ctx;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;
namespace selection = orlith_engine::selection;
using Done = orlith_core::Result<void, EngineError>;

Session one_doc(Workbook book = Workbook::make()) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// The common edit body: it writes A1, reports it as changed and moves the selection to C3. Writing
// and reporting are separate steps, and the profile test relies on exactly one reported cell.
Done set_a1(Ctx& ctx) {
    auto sheet = ctx.sheet_mut(0);
    if (!sheet) return sheet.error();
    (*sheet)->set_value(0, 0, Value::number(7));
    ctx.changed.emplace_back(0, cell("A1"));
    ctx.sel = selection::Selection::at(cell("C3"));
    return {};
}

TEST(EditTxn, InstallsANewHandleAndTheSelectionOnlyOnSuccess) {
    Session session = one_doc();
    DocState& doc = session.docs[0];
    const auto before = doc.wb;

    ASSERT_TRUE(cmd::edit_txn(session, [](Ctx&) -> Done { return {}; }));
    EXPECT_FALSE(doc.wb.ptr_eq(before)) << "an empty body still installs";

    const auto unchanged = doc.wb;
    const Done refused = cmd::edit_txn(session, [](Ctx& ctx) -> Done {
        // Makes the full edit before refusing, so there is a written value and a moved selection
        // to discard. The checks below then find the same handle and the default active cell.
        EXPECT_TRUE(set_a1(ctx));
        return EngineError(EngineError::Message{"no"});
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "no");
    EXPECT_TRUE(doc.wb.ptr_eq(unchanged));
    EXPECT_EQ(doc.sel.active, CellRef{});

    ASSERT_TRUE(cmd::edit_txn(session, set_a1));
    EXPECT_EQ(doc.wb->sheet(0)->value(0, 0), Value::number(7));
    EXPECT_EQ(doc.sel.active, cell("C3"));
}

TEST(EditTxn, OneCellCopiesOneSheetAndOneBand) {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    fill(*book.sheet_mut(0), "A1:A200");
    Session session = one_doc(std::move(book));
    // Holding the old workbook keeps its sheets and bands shared, so a write has to copy what it
    // touches. A1 is in the first band: that band gets a new pointer, while Sheet2 and the later
    // bands keep theirs.
    const auto before = session.docs[0].wb;
    ASSERT_TRUE(cmd::edit_txn(session, set_a1));
    const auto& after = *session.docs[0].wb;
    EXPECT_TRUE(after.sheets[1].ptr_eq(before->sheets[1]));
    const auto old_bands = before->sheets[0]->cells.bands();
    const auto new_bands = after.sheets[0]->cells.bands();
    ASSERT_EQ(new_bands.size(), old_bands.size());
    EXPECT_FALSE(new_bands[0].band.ptr_eq(old_bands[0].band));
    for (std::size_t i = 1; i < new_bands.size(); ++i) EXPECT_TRUE(new_bands[i].band.ptr_eq(old_bands[i].band)) << i;
}

TEST(EditTxn, GivesTheBodysValueAndNeedsADocument) {
    Session session = one_doc();
    const auto json = cmd::edit_txn(session, [](Ctx&) -> orlith_core::Result<nlohmann::json, EngineError> {
        return nlohmann::json{{"n", 1}};
    });
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, (nlohmann::json{{"n", 1}}));
    // commit passes the body's value through in the same way as edit_txn, here with a plain number
    // instead of JSON.
    const auto count =
        cmd::commit(session, [](Ctx&) -> orlith_core::Result<std::size_t, EngineError> { return std::size_t{3}; });
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 3u);

    Session empty;
    // The body would succeed, so the error comes from edit_txn finding no document in the session.
    const Done none = cmd::edit_txn(empty, [](Ctx&) -> Done { return {}; });
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "no workbook open");
}

TEST(EditTxn, ChecksRefuseUnlessTheBodyWaivesThem) {
    Workbook book = Workbook::make();
    Formula array = Formula::make("X()");
    array.array = range("B1:B3");
    auto& sheet = *book.sheet_mut(0);
    sheet.set_cell(0, 1, Cell{Value::number(1), FormulaRef(std::move(array)), 0});
    auto values = orlith_core::value::Array::make(3, 1, {Value::number(1), Value::number(2), Value::number(3)});
    // Records the three results under the anchor B1, so B2 and B3 belong to the array without
    // cells of their own.
    sheet.spill_ranges.make_mut().set(cell("B1"), orlith_core::Shared<orlith_core::value::Array>(*values));
    Session session = one_doc(std::move(book));
    // Makes a body that overwrites B2, the middle of the array B1:B3. The flag is captured by
    // value because the returned body outlives this call.
    const auto cut_array = [](bool recalc_all) {
        return [recalc_all](Ctx& ctx) -> Done {
            (*ctx.sheet_mut(0))->set_value(1, 1, Value::number(5));
            ctx.changed.emplace_back(0, cell("B2"));
            ctx.recalc_all = recalc_all;
            return {};
        };
    };
    const auto before = session.docs[0].wb;
    // Changing part of an array is refused and the old handle stays. With recalc_all set, the same
    // write goes through.
    EXPECT_FALSE(cmd::edit_txn(session, cut_array(false)));
    EXPECT_TRUE(session.docs[0].wb.ptr_eq(before));
    EXPECT_TRUE(cmd::edit_txn(session, cut_array(true)));
}

// A1 holds a 20-point value whose row is not fitted yet; the body lists
// `listed` changed cells, A1 first and then one empty row each.
float a1_height_after(std::size_t listed) {
    Workbook book = Workbook::make();
    Style big;
    big.font.size = 20.0f;
    const auto id = book.styles.intern(big);
    book.sheet_mut(0)->set_cell(0, 0, Cell{Value::number(1), {}, id});
    Session session = one_doc(std::move(book));
    EXPECT_TRUE(cmd::edit_txn(session, [listed](Ctx& ctx) -> Done {
        for (std::uint32_t row = 0; row < listed; ++row) ctx.changed.emplace_back(0, CellRef{row, 0});
        return {};
    }));
    const auto& rows = *session.docs[0].wb->sheet(0)->rows;
    const auto rec = rows.find(0);
    // Zero stands for a row that was not fitted, whether it has no record at all or a record
    // without a size.
    return rec == rows.end() ? 0.0f : rec->second.size.value_or(0.0f);
}

TEST(EditTxn, RefitsChangedRowsUpToTheLimit) {
    // The limit itself still counts as within range, giving a height of 400/11, about 36.36. One
    // more listed cell and even A1, first in the list, is left unfitted, so the refit is not
    // merely cut short at the limit.
    EXPECT_NEAR(a1_height_after(cmd::REFIT_LIMIT), 400.0f / 11.0f, 1e-4);
    EXPECT_EQ(a1_height_after(cmd::REFIT_LIMIT + 1), 0.0f);
}

TEST(EditTxn, SyncsHeadersExceptInCommit) {
    Workbook book = Workbook::make();
    orlith_model::features::Table table;
    table.name = "Table1";
    table.range = range("A1:A3");
    table.header_row = true;
    table.columns.emplace_back().name = "Price";
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("Price"));
    sheet.tables.push_back(std::move(table));
    Session session = one_doc(std::move(book));
    const auto type_cost = [](Ctx& ctx) -> Done {
        (*ctx.sheet_mut(0))->set_value(0, 0, Value::from("Cost"));
        ctx.changed.emplace_back(0, cell("A1"));
        return {};
    };
    // Looks the name up through the session on each call, because a successful edit replaces the
    // workbook handle.
    const auto column_name = [&] { return session.docs[0].wb->sheet(0)->tables[0].columns[0].name; };
    // Commit runs first and leaves the cell saying "Cost" while the column is still "Price". The
    // later edit_txn writes the same text again and still renames the column, so the sync does not
    // depend on the cell's text having changed.
    ASSERT_TRUE(cmd::commit(session, type_cost));
    EXPECT_EQ(column_name(), "Price");
    ASSERT_TRUE(cmd::edit_txn(session, type_cost));
    EXPECT_EQ(column_name(), "Cost");
}

// Picks out the profile lines, so other output on stderr does not disturb the count. Text after
// the last line feed is ignored: "x\ncommit: a\n" gives the single entry "commit: a".
std::vector<std::string> commit_lines(const std::string& err) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t lf; (lf = err.find('\n', from)) != std::string::npos; from = lf + 1)
        if (err.compare(from, 7, "commit:") == 0) lines.push_back(err.substr(from, lf - from));
    return lines;
}

TEST(EditTxn, ProfileWritesThreeLinesPerInstall) {
    Session session = one_doc();
    const auto refused = [](Ctx&) -> Done { return EngineError(EngineError::Message{"no"}); };

    unsetenv("ORLITH_PROFILE");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(cmd::edit_txn(session, set_a1));
    EXPECT_TRUE(commit_lines(::testing::internal::GetCapturedStderr()).empty());

    // An empty value is enough to turn profiling on; what counts is that the variable is set.
    setenv("ORLITH_PROFILE", "", 1);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(cmd::edit_txn(session, set_a1));
    // Runs inside the same capture and must add nothing, so the three lines expected below all
    // belong to the successful edit.
    EXPECT_FALSE(cmd::edit_txn(session, refused));
    const std::vector<std::string> lines = commit_lines(::testing::internal::GetCapturedStderr());
    // Cleared before the ASSERT, which leaves the test at once on failure and would otherwise let
    // the setting reach later tests.
    unsetenv("ORLITH_PROFILE");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("commit: edit ") && lines[0].ends_with(", 1 changed")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("commit: + recalc ")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("commit: + rows ")) << lines[2];
}

TEST(EditTxn, ElapsedTextUsesTheLargestWholeUnit) {
    using std::chrono::nanoseconds;
    // The unit is the largest one that the time fills at least once: 999 stays in ns, while
    // 1,500,000 becomes "1.5ms". Fractions keep full precision without trailing zeros, so
    // 2,000,301,000 gives "2.000301s", and negative times read as "0ns".
    const struct {
        long long ns;
        const char* text;
    } cases[] = {
        {0, "0ns"},          {-5, "0ns"},          {1, "1ns"},           {999, "999ns"},
        {1'000, "1\u00b5s"}, {250'000, "250\u00b5s"}, {1'500'000, "1.5ms"}, {2'000'301'000, "2.000301s"},
        {1'000'000'001, "1.000000001s"},
    };
    for (const auto& c : cases) EXPECT_EQ(cmd::elapsed_text(nanoseconds(c.ns)), c.text) << c.ns;
}

}  // namespace
