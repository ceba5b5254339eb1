/*
 * Checks how a workbook finds its defined names, and how names whose formula is a LAMBDA set the
 * letter case of calls in other formulas. Lookup and the recognition of LAMBDA formulas come
 * first, then the respelling of a single tree, then `apply_name_call_case`, which works through
 * the cells and names of a whole workbook. The last two tests copy the workbook before that call,
 * so they can tell a rewritten sheet from one that still shares its data with the copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <orlith_formula/parser.h>
#include <orlith_model/sheet/workbook.h>

namespace {

using namespace orlith_model;
using namespace orlith_model::workbook;

using orlith_formula::ast::Expr;

// Unwraps the result at once, so the text passed in has to parse.
Expr parse(std::string_view text) { return std::move(orlith_formula::parser::parse_syntax(text)).value(); }

// An empty `scope` makes the name visible from every sheet; a number ties it to the sheet with
// that index.
DefinedName defined(std::string name, std::optional<std::uint64_t> scope, std::string formula = "1") {
    return DefinedName{std::move(name), scope, std::move(formula), "", false};
}

// Every Call name of a tree, in walk order.
std::vector<std::string> calls(const Expr& tree) {
    std::vector<std::string> out;
    for (std::string_view name : tree.functions()) out.emplace_back(name);
    return out;
}

TEST(DefinedNames, LocalNameWinsOnItsOwnSheetOnly) {
    Workbook book;
    book.names = {defined("Tax", {}), defined("TAX", 2), defined("Local", 2), defined("Stray", 99)};
    // Both "Tax" and "TAX" match without regard to letter case. On sheet 2 the local one wins
    // although it stands later in the list; on sheet 0 the lookup falls back to the one without a
    // scope.
    EXPECT_EQ(book.name("tax", 2), &book.names[1]);
    EXPECT_EQ(book.name("tax", 0), &book.names[0]);
    EXPECT_EQ(book.name("LOCAL", 2), &book.names[2]);
    EXPECT_EQ(book.name("Local", 1), nullptr);
    EXPECT_EQ(book.name("Stray", 0), nullptr);  // local to a sheet that does not exist
    // A trailing space is part of the name asked for and is not trimmed.
    EXPECT_EQ(book.name("Tax ", 0), nullptr);
}

TEST(DefinedNames, WhatCountsAsALambdaFormula) {
    // Leading equals signs and blanks, the no-break space among them, are skipped and letter case
    // is ignored, but the bracket must follow the word directly. A LAMBDA inside another call does
    // not count.
    struct Case {
        std::string_view formula;
        bool lambda;
    } cases[] = {
        {"=lambda(x, x+1)", true},
        {"== \t LAMBDA(x, x)", true},
        {"\u00a0Lambda(x,x)", true},
        {"LAMBDA (x, x)", false},
        {"IF(1, LAMBDA(x, x), 0)", false},
        {"LAMBDA", false},
        {"", false},
        {"=", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_lambda_formula(c.formula), c.lambda) << c.formula;
}

TEST(DefinedNames, LambdaNamesInListOrderWithRepeats) {
    Workbook book;
    // "Rate" holds a plain number and drops out. "double" stays although it differs from the first
    // name only in case and belongs to one sheet: the list is not made unique.
    book.names = {defined("Double", {}, "LAMBDA(x,2*x)"), defined("Rate", {}, "0.2"),
                  defined("double", 1, "lambda(y,y+y)")};
    EXPECT_EQ(book.lambda_names(), (std::vector<std::string>{"Double", "double"}));
}

TEST(DefinedNames, CallsTakeTheLambdaNamesLetterCase) {
    Workbook book;
    book.names = {defined("Double", {}, "LAMBDA(x,2*x)"), defined("Sum", {}, "LAMBDA(x,x)")};
    struct Case {
        std::string_view typed;
        std::vector<std::string> expected;
    } cases[] = {
        {"double(2)", {"Double"}},
        {"double(double(1))+max(1)", {"Double", "Double", "MAX"}},
        {"sum(A1:A3)", {"Sum"}},  // a LAMBDA name shadowing a worksheet function respells it too
        {"triple(1)", {"TRIPLE"}},
    };
    // Calls that match no LAMBDA name are expected in capitals, as `max` and `triple` show.
    for (const Case& c : cases) EXPECT_EQ(calls(book.name_call_case(parse(c.typed))), c.expected) << c.typed;
}

TEST(DefinedNames, FirstMatchingNameGivesTheSpelling) {
    Expr tree = Expr::call("DOUBLE", {});
    // Both spellings fit the call when case is ignored, so the order of the list decides.
    EXPECT_EQ(spell_calls(std::move(tree), {"dOUBLE", "Double"}).call_name(), "dOUBLE");
}

TEST(DefinedNames, WithoutLambdaNamesTheTreeIsUntouched) {
    Workbook book;
    book.names = {defined("Rate", {}, "0.2")};
    Expr tree = book.name_call_case(parse("rate*sum(1)"));
    EXPECT_EQ(tree, parse("rate*sum(1)"));
}

// A formula as a document holds it: the text kept as written, no tree.
cell::Cell formula_cell(std::string_view text, style::StyleId style = 0) {
    // The tests look for the value 4 after a respelling, to see that the stored result stays.
    return cell::Cell{orlith_core::value::Value::number(4), cell::FormulaRef(cell::Formula{std::string(text), {}, {}}),
                      style};
}

// The sheet and the cell must exist, as both lookups are dereferenced without a check.
std::string formula_text(const Workbook& book, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    return book.sheet(sheet)->cells.get(row, col)->formula.text();
}

TEST(DefinedNames, ApplyingCallCaseRespellsOnlyWhatChanges) {
    Workbook book;
    for (const char* name : {"Calls", "Plain"}) book.sheets.emplace_back(Sheet::make(name));
    // "Double" is the only LAMBDA name here, so only formulas calling it may change. "Spaced"
    // would lose its blanks if it were written out from its tree, which is how a needless rewrite
    // would show.
    book.names = {defined("Double", {}, "LAMBDA(x,2*x)"), defined("Twice", {}, "=double(3)"),
                  defined("Broken", {}, "double(("), defined("Spaced", {}, "sum( 1 )")};
    // From here on this variable hides the helper function `calls` within the test.
    Sheet& calls = *book.sheet_mut(0);
    calls.cells.set(0, 0, formula_cell("double(2)+sum(1)", 6));
    calls.cells.set(1, 0, formula_cell("double(("));
    calls.cells.set(2, 0, formula_cell("sum( 1 )"));
    cell::Formula array = cell::Formula::make("double(B1:B2)");
    // The array range is set on the plain formula first, before it moves into a shared handle.
    array.array = *orlith_core::addr::RangeRef::parse("C1:C2");
    calls.cells.set(3, 0, cell::Cell{{}, cell::FormulaRef(std::move(array)), 0});
    book.sheet_mut(1)->cells.set(0, 0, formula_cell("sum( 1 )"));

    // Has to be taken before the call: it keeps the old texts and the sheet handles to compare
    // with.
    const Workbook snapshot = book;
    book.apply_name_call_case();

    // SUM matches no name, yet it is in capitals now: once one call changes, the whole text is
    // written anew from the tree.
    EXPECT_EQ(formula_text(book, 0, 0, 0), "Double(2)+SUM(1)");
    EXPECT_EQ(book.sheet(0)->cells.get(0, 0)->style, 6u);
    EXPECT_EQ(book.sheet(0)->cells.get(0, 0)->value, orlith_core::value::Value::number(4));
    // The cell began with text alone; after the respelling it carries a tree as well.
    ASSERT_TRUE(book.sheet(0)->cells.get(0, 0)->formula.tree());
    // This text does not parse, so it stays as it was written.
    EXPECT_EQ(formula_text(book, 0, 1, 0), "double((");
    EXPECT_EQ(formula_text(book, 0, 2, 0), "sum( 1 )");
    EXPECT_EQ(formula_text(book, 0, 3, 0), "Double(B1:B2)");
    EXPECT_EQ(book.sheet(0)->cells.get(3, 0)->formula.array(), orlith_core::addr::RangeRef::parse("C1:C2"));
    EXPECT_EQ(formula_text(snapshot, 0, 0, 0), "double(2)+sum(1)");
    // Nothing on the second sheet needed respelling, so it is still the very object the snapshot
    // holds, not an equal copy.
    EXPECT_TRUE(book.sheet_handle(1)->ptr_eq(*snapshot.sheet_handle(1)));

    // The text written from the tree has no leading equals sign, though the old one had.
    EXPECT_EQ(book.names[1].formula, "Double(3)");
    EXPECT_EQ(book.names[2].formula, "double((");
    EXPECT_EQ(book.names[3].formula, "sum( 1 )");
}

TEST(DefinedNames, ApplyingCallCaseWithoutLambdaNamesCopiesNothing) {
    Workbook book = Workbook::make();
    book.names = {defined("Rate", {}, "0.2")};
    // The cell goes in before the snapshot is taken; a later write to `book` would part its handle
    // from the snapshot's and spoil the check.
    book.sheet_mut(0)->cells.set(0, 0, formula_cell("double(2)"));
    const Workbook snapshot = book;
    book.apply_name_call_case();
    EXPECT_TRUE(book.sheet_handle(0)->ptr_eq(*snapshot.sheet_handle(0)));
    EXPECT_EQ(formula_text(book, 0, 0, 0), "double(2)");
}

}  // namespace
