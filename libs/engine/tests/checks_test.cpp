/*
 * Tests the checks that look at a workbook before and after an edit, calling them directly and not
 * through commands. An edit works in a Ctx, which starts as a copy of the workbook; a test changes
 * a sheet there and passes the old and the new sheets on. check_protection and check_arrays judge
 * the whole edit, same_content compares two cells, and locked_cell_error answers for a single
 * position. The two small books further down hold the starting state, and refusals are compared by
 * their message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/ctx.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_engine::EngineError;
using orlith_engine::cmd::Ctx;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::EditRange;
using orlith_model::features::SheetProtection;
using orlith_model::password::PasswordHash;
using orlith_model::sheet::Sheet;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

constexpr const char* PROTECTED = "The cell or chart you're trying to change is on a protected sheet.";
constexpr const char* BUDGET_LOCKED =
    "The range \"Budget\" needs its password before it can be changed (Review \u203a Allow Edit Ranges).";
constexpr const char* PART_OF_ARRAY = "You can't change part of an array.";

// A pass becomes an empty string, so a table of cases can hold "" for an edit that is allowed and
// the message for one that is refused.
std::string message_of(const orlith_core::Result<void, EngineError>& result) {
    return result.ok() ? std::string() : result.error().message();
}

// The context shares its sheets with the document until sheet_mut makes a copy, so writing 2
// leaves the document's 1 alone. Without the copy, a check of old against new sheets would compare
// a sheet with itself and find no change.
TEST(CtxTest, SheetMutCopiesASharedSheetAndRefusesPastTheEnd) {
    Workbook doc = Workbook::make();
    doc.sheet_mut(0)->set_value(0, 0, Value::number(1));
    Ctx ctx{doc, {}, {}, {}, false, false};

    auto sheet = ctx.sheet_mut(0);
    ASSERT_TRUE(sheet.ok());
    (*sheet)->set_value(0, 0, Value::number(2));
    EXPECT_EQ(doc.sheet(0)->value(0, 0), Value::number(1));
    EXPECT_EQ(ctx.wb.sheet(0)->value(0, 0), Value::number(2));
    EXPECT_FALSE(ctx.wb.sheets[0].ptr_eq(doc.sheets[0]));

    // A new workbook has one sheet, so index 1 is the first past the end. It gives an error
    // result, which has to be tested before the sheet is used.
    auto missing = ctx.sheet_mut(1);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message(), "no such sheet");
}

// A null pointer stands for a position without a cell and equals an empty cell, styled or not.
// Formulas compare by text and array range, so a new result alone is no change; constants compare
// by value.
TEST(SameContentTest, ComparesContentNotStyle) {
    const auto number = [](double x, std::uint32_t style = 0) { return Cell{Value::number(x), {}, style}; };
    const auto formula = [](const char* text, std::optional<RangeRef> array = std::nullopt) {
        Formula f = Formula::make(text);
        f.array = array;
        return Cell{Value::number(1), FormulaRef(std::move(f)), 0};
    };
    // Style ids are bare numbers in this test. No workbook is involved, so they need not exist in
    // a style table.
    const Cell empty_styled{{}, {}, 3};
    // Compared with itself below, so a shortcut that takes two equal pointers for equal content
    // would fail here.
    const Cell nan = number(std::nan(""));
    const Cell x_text{Value::from("x"), {}, 0};
    const Cell with_value = formula("A1+1");
    Cell other_value = formula("A1+1");
    other_value.value = Value::number(9);
    const Cell as_array = formula("A1+1", range("B1:B3"));
    // One row of two values. The other array differs in its last element alone, so comparing sizes
    // or first elements would not tell them apart.
    const Cell number_array{Value::from(*orlith_core::value::Array::make(1, 2, {Value::number(1), Value::from("a")})),
                            {},
                            0};
    const Cell number_array_other{
        Value::from(*orlith_core::value::Array::make(1, 2, {Value::number(1), Value::from("b")})), {}, 0};

    struct Case {
        const char* name;
        const Cell* a;
        const Cell* b;
        bool same;
    };
    const Cell one = number(1);
    const Cell one_styled = number(1, 5);
    const Cell two = number(2);
    const Case cases[] = {
        {"both absent", nullptr, nullptr, true},
        {"absent and a styled empty cell", nullptr, &empty_styled, true},
        {"a number and absent", &one, nullptr, false},
        {"style alone", &one, &one_styled, true},
        {"other number", &one, &two, false},
        {"NaN never equals", &nan, &nan, false},
        {"number and text", &one, &x_text, false},
        {"formula values are not compared", &with_value, &other_value, true},
        {"formula and constant", &with_value, &one, false},
        {"array range counts", &with_value, &as_array, false},
        {"arrays element by element", &number_array, &number_array_other, false},
        {"equal arrays", &number_array, &number_array, true},
    };
    for (const Case& c : cases) EXPECT_EQ(cmd::same_content(c.a, c.b), c.same) << c.name;
}

// A protected "S1" whose cells are locked except in column C (C10 has a style id
// past the table), and an edit context over it.
struct ProtectedBook {
    Workbook doc = Workbook::make();
    // Pairs of sheet name and range title, one for each password range that counts as opened.
    std::vector<std::pair<std::string, std::string>> unlocked;

    // Style 0 is locked, so protecting the sheet locks whatever has no other style. The derived
    // style lifts that for column index 2, which is C.
    ProtectedBook() {
        Sheet& sheet = *doc.sheet_mut(0);
        sheet.name = "S1";
        sheet.protection = SheetProtection{};
        const auto open = doc.styles.derive(0, [](Style& s) { s.protection.locked = false; });
        auto& cols = sheet.cols.make_mut();
        cols[2].style = open;
        fill(sheet, "A1:A3");
        // With a cell of its own, C10 goes by its own style id and not by the column's unlocked
        // style.
        sheet.set_cell(9, 2, Cell{{}, {}, 60000});
    }

    // Copies doc as it is at this moment. A range added to doc later is missing from a context
    // made earlier, so call add_range first.
    Ctx edit() const { return Ctx{doc, {}, {}, {}, false, false}; }
    // doc is the state before the edit, the context's sheets are the state after it.
    std::string check(const Ctx& ctx) const { return message_of(cmd::check_protection(doc, ctx.wb.sheets, unlocked)); }
    // Without a password the range has no hash, and it opens its cells without an entry in
    // unlocked.
    void add_range(std::string title, const char* a1, bool password) {
        std::optional<PasswordHash> hash;
        if (password) hash = PasswordHash(std::uint16_t{0xCE4B});
        doc.sheet_mut(0)->edit_ranges.push_back(EditRange{std::move(title), {range(a1)}, hash, {}});
    }
};

// Content is what counts: a new style, or an empty styled cell where there was none, passes even
// on locked cells. C5 has no cell and takes the unlocked style of its column, so typing there
// passes too.
TEST(CheckProtectionTest, RefusesContentChangesToLockedCells) {
    ProtectedBook book;
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*change)(Sheet&);
        const char* refusal;
    };
    const Case cases[] = {
        {"typing into a locked cell", [](Sheet& s) { s.set_value(0, 0, Value::number(7)); }, PROTECTED},
        {"typing into a locked empty cell", [](Sheet& s) { s.set_value(5, 1, Value::from("x")); }, PROTECTED},
        {"formatting a locked cell", [](Sheet& s) { s.set_style(0, 0, 1); }, ""},
        {"clearing an empty locked cell", [](Sheet& s) { s.set_cell(5, 1, Cell{{}, {}, 1}); }, ""},
        {"typing into an unlocked column", [](Sheet& s) { s.set_value(4, 2, Value::number(1)); }, ""},
        {"unprotecting in the same change", [](Sheet& s) {
             s.protection.reset();
             s.set_value(0, 0, Value::number(7));
         }, ""},
        {"renaming in the same change", [](Sheet& s) {
             s.name = "S2";
             s.set_value(0, 0, Value::number(7));
         }, ""},
        {"a style id past the table is style 0", [](Sheet& s) { s.set_value(9, 2, Value::number(1)); }, PROTECTED},
    };
    for (const Case& c : cases) {
        // A new context for each case keeps one case's change out of the next.
        Ctx ctx = book.edit();
        c.change(*ctx.sheet_mut(0).value());
        EXPECT_EQ(book.check(ctx), c.refusal) << c.name;
    }
}

TEST(CheckProtectionTest, EditableRangesOpenLockedCells) {
    ProtectedBook book;
    book.add_range("Budget", "A1:A5", true);
    Ctx ctx = book.edit();
    ctx.sheet_mut(0).value()->set_value(1, 0, Value::number(9));
    EXPECT_EQ(book.check(ctx), BUDGET_LOCKED);

    book.unlocked.emplace_back("s1", "Budget");  // names compare byte for byte
    EXPECT_EQ(book.check(ctx), BUDGET_LOCKED);
    book.unlocked.emplace_back("S1", "Budget");
    EXPECT_EQ(book.check(ctx), "");

    // A2 now lies in two ranges, and Budget is closed again. The range without a password is
    // enough to let the change through.
    book.unlocked.clear();
    book.add_range("Open", "A2", false);
    ctx = book.edit();
    ctx.sheet_mut(0).value()->set_value(1, 0, Value::number(9));
    EXPECT_EQ(book.check(ctx), "");
}

// A1 lies in both ranges, and the message names Budget, which was added first. Once Budget is
// unlocked there is no error, although Costs is still closed: one open range is enough. Z9 lies in
// neither and gets the general message.
TEST(LockedCellErrorTest, NamesTheFirstPasswordRangeStillClosed) {
    ProtectedBook book;
    book.add_range("Budget", "A1:B9", true);
    book.add_range("Costs", "A1", true);
    const Sheet& sheet = *book.doc.sheet(0);
    EXPECT_EQ(cmd::locked_cell_error(sheet, cell("A1"), book.unlocked), BUDGET_LOCKED);
    book.unlocked.emplace_back("S1", "Budget");
    EXPECT_EQ(cmd::locked_cell_error(sheet, cell("A1"), book.unlocked), std::nullopt);
    EXPECT_EQ(cmd::locked_cell_error(sheet, cell("Z9"), book.unlocked), PROTECTED);
}

// A three-cell array formula {=X()} over B1:B3 and a dynamic spill from D1 down.
struct ArrayBook {
    Workbook doc = Workbook::make();

    // The formula is stored in B1, and the values of the whole range go into spill_ranges under
    // B1. They are written by hand because nothing is calculated in this test.
    ArrayBook() {
        Sheet& sheet = *doc.sheet_mut(0);
        Formula array = Formula::make("X()");
        array.array = range("B1:B3");
        sheet.set_cell(0, 1, Cell{Value::number(1), FormulaRef(std::move(array)), 0});
        auto values = orlith_core::value::Array::make(3, 1, {Value::number(1), Value::number(2), Value::number(3)});
        sheet.spill_ranges.make_mut().set(cell("B1"), orlith_core::Shared<orlith_core::value::Array>(*values));
        spill_down(sheet, "D1", {Value::number(1), Value::number(2)});
    }
};

// Writing into B2 while the formula stays in B1 is refused. Once B1's formula is deleted or
// replaced there is no array left to guard, so those edits pass. The spill from D1 has no array
// range on its formula side to protect, and a value may go into D2.
TEST(CheckArraysTest, RefusesChangingPartOfAnArray) {
    ArrayBook book;
    struct Case {
        const char* name;
        void (*change)(Sheet&);
        const char* refusal;
    };
    const Case cases[] = {
        {"a value into the second cell", [](Sheet& s) { s.set_value(1, 1, Value::number(5)); }, PART_OF_ARRAY},
        {"deleting the formula at its first cell", [](Sheet& s) { s.remove_cell(0, 1); }, ""},
        {"a value over the formula at its first cell", [](Sheet& s) { s.set_value(0, 1, Value::number(5)); }, ""},
        {"clearing the whole range", [](Sheet& s) { s.take_cells(range("B1:B3")); }, ""},
        {"a value into a dynamic spill", [](Sheet& s) { s.set_value(1, 3, Value::number(5)); }, ""},
        {"a value outside every array", [](Sheet& s) { s.set_value(7, 1, Value::number(5)); }, ""},
    };
    for (const Case& c : cases) {
        Ctx ctx{book.doc, {}, {}, {}, false, false};
        c.change(*ctx.sheet_mut(0).value());
        EXPECT_EQ(message_of(cmd::check_arrays(book.doc.sheets, ctx.wb.sheets)), c.refusal) << c.name;
    }
}

}  // namespace
