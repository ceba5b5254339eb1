/*
 * Tests how formulas change when cells, rows, columns or sheets are inserted, deleted, moved or
 * renamed, and when relative references are shifted. The case tables parse a text, run one
 * operation on the tree and compare the printed result, so they rely on the parser and printer as
 * well. Edits count rows and columns from zero, while formula texts use A1 notation, counted from
 * one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orlith_formula/adjust.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

using namespace orlith_formula::adjust;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_formula::ast::Expr;
using orlith_formula::parser::parse_syntax;
using orlith_formula::printer::print;

namespace {

Expr parsed(std::string_view text) {
    auto tree = parse_syntax(text);
    // ASSERT macros need a void function, so a failed parse is recorded here and a missing node
    // lets the remaining cases run.
    EXPECT_TRUE(tree) << text;
    return tree ? std::move(tree).value() : Expr::missing();
}

struct Case {
    std::string text;
    std::string want;
};

// Every formula held by sheet `host`, adjusted for an edit of `edited`.
void check(const Edit& edit, const std::vector<Case>& cases, std::string_view host = "Sheet1",
           std::string_view edited = "Sheet1") {
    for (const auto& [text, want] : cases) EXPECT_EQ(print(adjust(parsed(text), host, edited, edit)), want) << text;
}

RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }
CellRef cell(std::string_view a1) { return *CellRef::parse(a1); }

}  // namespace

TEST(Adjust, InsertRows) {
    // Three rows go in at index 2, before row 3, so A5 becomes A8. A single cell pushed past row
    // 1048576 is lost, whereas a range loses only what falls off: A1048570:A1048576 keeps its end
    // at the last row.
    check(Edit::InsertLines{2, 3, false}, {
        {"A5", "A8"},
        {"A2", "A2"},
        {"$A$5", "$A$8"},
        {"A2:C5", "A2:C8"},
        {"A3:C5", "A6:C8"},
        {"A5:B1", "A1:B8"},
        {"2:5", "2:8"},
        {"B:D", "B:D"},
        {"A1048573", "A1048576"},
        {"A1048574", "#REF!"},
        {"A1048570:A1048576", "A1048573:A1048576"},
        {"A1048575:A1048576", "#REF!"},
        {"A1:A1048576", "A1:A1048576"},
        {"SUM(A1048574#)", "SUM(#REF!)"},
    });
}

TEST(Adjust, InsertColumns) {
    check(Edit::InsertLines{2, 3, true}, {
        {"XFA1", "XFD1"},
        {"XFB1", "#REF!"},
        {"XFC1:XFD3", "#REF!"},
        {"A:XFD", "A:XFD"},
        {"C1:D1", "F1:G1"},
        {"1:2", "1:2"},
    });
}

TEST(Adjust, DeleteRows) {
    // Rows 3 to 5 go. A range keeps its surviving part: A4:B9 retains rows 6 to 9, now 3 to 6, and
    // A1:B4 retains rows 1 and 2.
    check(Edit::DeleteLines{2, 3, false}, {
        {"A2", "A2"},
        {"A3", "#REF!"},
        {"A5", "#REF!"},
        {"A6", "A3"},
        {"A2:B9", "A2:B6"},
        {"A3:B5", "#REF!"},
        {"A4:B9", "A3:B6"},
        {"A1:B4", "A1:B2"},
        {"A3:B6", "A3:B3"},
        {"3:5", "#REF!"},
        {"1:1048576", "1:1048573"},
        {"A:D", "A:D"},
        {"SUM(A3:A5)+A6", "SUM(#REF!)+A3"},
    });
    check(Edit::DeleteLines{0, 3, false}, {
        {"A1:A2", "#REF!"},
        {"A1:A6", "A1:A3"},
    });
}

TEST(Adjust, MoveBlock) {
    // The block moves by 8 rows and 4 columns. Ranges that lie partly outside it, and ranges that
    // enclose it, stay as they are.
    check(Edit::Move{range("B3:D5"), cell("F11")}, {
        {"C4", "G12"},
        {"$C$4", "$G$12"},
        {"B3:D5", "F11:H13"},
        {"C4:G7", "C4:G7"},
        {"A1:J10", "A1:J10"},
        {"3:5", "3:5"},
    });
    check(Edit::Move{range("A4:XFD5"), cell("A11")}, {{"4:5", "11:12"}});
    // B5 would land on row 1048577, below the sheet.
    check(Edit::Move{range("B3:D5"), cell("XFC1048575")}, {
        {"B3", "XFC1048575"},
        {"C4", "XFD1048576"},
        {"B5", "#REF!"},
    });
}

TEST(Adjust, MoveToAnotherSheet) {
    const Edit edit = Edit::MoveToSheet{"Dest", range("B3:D5"), cell("F11")};
    check(edit, {{"C4", "Dest!G12"}, {"Src!C4", "Dest!G12"}, {"Src!A1", "Src!A1"}, {"A1", "A1"}}, "Src", "Src");
    // From another sheet, a bare C4 means that sheet's own cell and stays put.
    check(edit, {{"Src!C4", "Dest!G12"}, {"C4", "C4"}}, "Other", "Src");
}

TEST(Adjust, InsertAndDeleteCells) {
    // Cells shift right by three columns. B3:G5 lies within rows 3 to 5 and moves, while B2:G5
    // also covers row 2 and does not.
    check(Edit::InsertCells{range("B3:D5"), true}, {
        {"B4", "E4"},
        {"F4", "I4"},
        {"A4", "A4"},
        {"B2", "B2"},
        {"B3:G5", "E3:J5"},
        {"B2:G5", "B2:G5"},
        {"XFB4", "#REF!"},
        {"3:4", "3:4"},
    });
    check(Edit::InsertCells{range("B3:D5"), false}, {
        {"C3", "C6"},
        {"C3:C10", "C6:C13"},
        {"C3:E10", "C3:E10"},
    });
    // Rows 3 to 5 of columns B to D are removed and the cells below move up, so B1:D10 loses three
    // rows.
    check(Edit::DeleteCells{range("B3:D5"), false}, {
        {"C3", "#REF!"},
        {"C5", "#REF!"},
        {"C6", "C3"},
        {"B1:D10", "B1:D7"},
        {"B3:D5", "#REF!"},
    });
    check(Edit::DeleteCells{range("B1:B1048576"), true}, {{"C:C", "B:B"}, {"B:B", "#REF!"}});
}

TEST(Adjust, OnlyReferencesToTheEditedSheetMove) {
    const Edit edit = Edit::InsertLines{2, 3, false};
    // Sheet names match without regard to case but print as written; a span of sheets is left
    // alone even though it includes the edited one.
    check(edit, {{"A5", "A5"}, {"Sheet1!A5", "Sheet1!A8"}, {"sheet1!A5", "sheet1!A8"}, {"Sheet1:Sheet3!A5", "Sheet1:Sheet3!A5"}},
          "Sheet2", "Sheet1");
    check(edit, {{"A5+Total+Sales[Amount]", "A8+Total+Sales[Amount]"}}, "SHEET1", "sheet1");
}

TEST(Adjust, DeleteSheet) {
    // The list gives the sheet order and still contains the deleted sheet. A span that ends on it
    // shrinks to the neighbour towards its other end, so Jan:Mar becomes Jan:Feb and the reversed
    // Apr:mar becomes Apr.
    const std::vector<std::string_view> names{"Jan", "Feb", "Mar", "Apr"};
    const std::vector<Case> cases_mar{
        {"Feb:Mar!A1", "Feb!A1"},
        {"Jan:Mar!A1", "Jan:Feb!A1"},
        {"Mar:Mar!A1", "#REF!"},
        {"MAR!A1+Mar!Total", "#REF!+Mar!Total"},
        {"Apr:mar!A1", "Apr!A1"},
        {"Other:Mar!A1", "Other:Mar!A1"},
    };
    for (const auto& [text, want] : cases_mar) EXPECT_EQ(print(delete_sheet(parsed(text), "Mar", names)), want) << text;
    EXPECT_EQ(print(delete_sheet(parsed("Jan:Feb!A1"), "Jan", names)), "Feb!A1");
    EXPECT_EQ(print(delete_sheet(parsed("Feb!A1+Jan:Mar!A1"), "Feb", names)), "#REF!+Jan:Mar!A1");
}

TEST(Adjust, RenameSheet) {
    // Q1 spells a cell, so the printer quotes it.
    const std::vector<Case> cases{
        {"Jan!A1", "'Q1'!A1"},
        {"JAN!A1", "'Q1'!A1"},
        {"Jan:Mar!A1", "'Q1:Mar'!A1"},
        {"Jan!Total", "'Q1'!Total"},
        {"A1+Janet!A1+January", "A1+Janet!A1+January"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(print(rename_sheet(parsed(text), "Jan", "Q1")), want) << text;
    EXPECT_EQ(print(rename_sheet(parsed("Jan!A1+'Jan'!Total"), "Jan", "First")), "First!A1+First!Total");
}

TEST(Adjust, ShiftRelative) {
    const std::vector<Case> cases{
        {"A1", "B2"}, {"$A1", "$A2"}, {"A$1", "B$1"}, {"A:A", "B:B"}, {"1:1", "2:2"}, {"$A$1:B2", "$A$1:C3"},
        {"Sheet2!A1", "Sheet2!B2"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(print(shift_relative(parsed(text), 1, 1)), want) << text;
    EXPECT_EQ(print(shift_relative(parsed("A1+$B$2"), -1, 0)), "#REF!+$B$2");
    EXPECT_EQ(print(shift_relative(parsed("XFD1"), 0, 1)), "#REF!");
    // Row index 1 plus the largest 64-bit value overflows, and plus the smallest it is far below
    // zero; both must give an error.
    EXPECT_EQ(print(shift_relative(parsed("B2"), std::numeric_limits<std::int64_t>::max(), 0)), "#REF!");
    EXPECT_EQ(print(shift_relative(parsed("B2"), std::numeric_limits<std::int64_t>::min(), 0)), "#REF!");
}

TEST(Adjust, ShiftRelativeWrapping) {
    EXPECT_EQ(print(shift_relative_wrapping(parsed("A1+$A$1"), -1, 0)), "A1048576+$A$1");
    EXPECT_EQ(print(shift_relative_wrapping(parsed("A1"), 0, -1)), "XFD1");
    EXPECT_EQ(print(shift_relative_wrapping(parsed("XFD1:A:A"), 0, 1)), "A1:B:B");
    // The smallest 32-bit value is -2048 times 1048576, so its remainder is 0 and both sides leave
    // A1 in place.
    EXPECT_EQ(print(shift_relative_wrapping(parsed("A1"), std::numeric_limits<std::int32_t>::min(), 0)),
              print(shift_relative_wrapping(parsed("A1"), std::numeric_limits<std::int32_t>::min() % 1048576, 0)));
}

TEST(Adjust, HasRelativeRefs) {
    for (std::string_view text : {"$A$1", "$A$1:$B$2", "$1:$3", "Table1[Col]", "Total", "1+2"})
        EXPECT_FALSE(has_relative_refs(parsed(text))) << text;
    for (std::string_view text : {"$A1", "$A$1:$B2", "1:$3", "SUM($A$1,B1)"}) EXPECT_TRUE(has_relative_refs(parsed(text))) << text;
}

TEST(Adjust, AdjustRefLooksOnlyAtTheKind) {
    using namespace orlith_formula::ast;
    // A reference to a span of sheets, which adjust leaves alone, still moves here: row index 4
    // plus 3 is 7.
    const Reference span{SheetSel::span("Jan", "Mar"), RefKind::cell({4, 0, false, false})};
    const auto moved = adjust_ref(span, Edit::InsertLines{2, 3, false});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->sheet, span.sheet);
    EXPECT_EQ(moved->kind.first().row, 7u);
    EXPECT_FALSE(adjust_ref(span, Edit::DeleteLines{4, 1, false}));
    EXPECT_EQ(adjust_ref(span, Edit::InsertLines{2, 0, false}), span);
}
