/*
 * Checks the database functions, which take a table with a header row, a field and a block of
 * criteria. Criteria choose the records, the field chooses the column, and the function reduces
 * the cells that remain. The three tests follow those stages in turn. Most calls go through
 * called, which looks the function up by name and prints the result; one case supplies its own
 * context to answer a computed criterion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_functions/database.h"
#include "orlith_functions/registry.h"
#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

std::string called(std::string_view name, std::vector<Arg> args) { return show(run(name, args)); }

Arg a(Value v) { return from_cells(std::move(v)); }

// Name | Age | Amount | 2024 (a number header)
Value people() {
    // The amounts 10, 20 and 30 add up to 60. The fourth amount is text, so DCOUNT on that column
    // gives 3 and DCOUNTA 4. Ann and annabel share a prefix, which separates a prefix match from
    // an exact one.
    return arr(5, 4, {txt("Name"), txt("Age"), txt("Amount"), number(2024),  //
                      txt("Ann"), number(25), number(10), number(1),         //
                      txt("Bob"), number(35), number(20), number(2),         //
                      txt("annabel"), number(40), number(30), number(3),     //
                      txt("Carl"), number(50), txt("x"), number(4)});
}

// The first cell is the criteria header and the cells below are alternatives joined by OR. A
// header alone sets no condition and selects every record.
Value criteria_col(std::vector<Value> cells) { return Value::from(orlith_core::value::Array::column(std::move(cells))); }

// Answers computed criteria for one record only.
struct OneRecordCtx : test::Ctx {
    std::size_t record = 0;
    // Always gives an answer and ignores which criterion is asked about, so a computed criterion
    // holds for the chosen row and fails for the others.
    std::optional<bool> computed_criterion(std::size_t, std::size_t, const orlith_core::value::Array&,
                                           std::size_t r) override {
        return r == record;
    }
};

}  // namespace

// Criteria rows are joined by OR and columns by AND: Name "Ann" with Age ">30" leaves annabel, 30.
// Plain text matches as a prefix, so "Ann" gives 10+30 = 40, while "=Ann" gives 10. Headers
// compare by their text after trimming, so the number 2024 and " 2024 " find the same column. With
// a blank field DCOUNT counts records rather than numbers.
TEST(Database, CriteriaSelectRecords) {
    const Value db = people();
    expect_outcomes({
        {called("DCOUNT", {a(db), a(blank()), a(criteria_col({txt("Name")}))}), "4"},
        {called("DCOUNT", {a(db), written(blank()), a(criteria_col({txt("Name"), blank()}))}), "4"},
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({txt("Name"), txt("ann"), txt("BOB")}))}), "60"},
        {called("DSUM", {a(db), s("Amount"), a(arr(2, 2, {txt("Name"), txt("Age"), txt("Ann"), txt(">30")}))}), "30"},
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({txt("Name"), txt("=Ann")}))}), "10"},
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({txt("Name"), txt("Ann")}))}), "40"},
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({txt("Age"), number(35)}))}), "20"},
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({txt("Age"), txt("35")}))}), "20"},
        // A criteria header 2024 finds the number header 2024, and a text header "2024".
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({number(2024), number(2)}))}), "20"},
        {called("DSUM", {a(db), s("Amount"), a(criteria_col({txt(" 2024 "), number(3)}))}), "30"},
        {called("DSUM", {a(arr(2, 1, {txt("2024"), number(7)})), n(1), a(criteria_col({number(2024), number(7)}))}),
         "7"},
        // No such column: a computed criterion, which this caller cannot answer.
        {called("DCOUNT", {a(db), a(blank()), a(criteria_col({txt("Missing"), number(1)}))}), "0"},
    });

    OneRecordCtx ctx;
    // Row 2 is Bob, with the header as row 0. All four ages pass ">20", so the result of 20 shows
    // that the computed criterion narrowed the selection and was joined to the Age condition by
    // AND.
    ctx.record = 2;
    const std::vector<Arg> args = {a(db), s("Amount"), a(arr(2, 2, {txt("Missing"), txt("Age"), number(1), txt(">20")}))};
    EXPECT_EQ(show(orlith_functions::call(*orlith_functions::lookup("DSUM"), args, ctx)), "20");
}

// A field name is trimmed and compared without case, and a number is truncated to a column from 1
// to 4, so 3.9 means Amount while 0 and 5 fail. TRUE is not read as column 1. When several
// arguments are errors, the database wins, then the criteria, and the field comes last.
TEST(Database, Fields) {
    const Value db = people();
    const Value all = criteria_col({txt("Name")});
    expect_outcomes({
        {called("DSUM", {a(db), s(" amount "), a(all)}), "60"},
        {called("DSUM", {a(db), n(3.9), a(all)}), "60"},
        {called("DSUM", {a(db), n(0), a(all)}), "#VALUE!"},
        {called("DSUM", {a(db), n(5), a(all)}), "#VALUE!"},
        {called("DSUM", {a(db), b(true), a(all)}), "#VALUE!"},
        {called("DSUM", {a(db), s("Total"), a(all)}), "#VALUE!"},
        {called("DSUM", {a(db), a(blank()), a(all)}), "#VALUE!"},
        {called("DCOUNT", {a(db), s("Amount"), a(all)}), "3"},
        {called("DCOUNTA", {a(db), s("Amount"), a(all)}), "4"},
        {called("DSUM", {e(CellError::Ref), e(CellError::NA), e(CellError::Div0)}), "#REF!"},
        {called("DSUM", {a(db), e(CellError::NA), e(CellError::Div0)}), "#DIV/0!"},
        {called("DSUM", {a(db), e(CellError::NA), a(all)}), "#N/A"},
    });
}

TEST(Database, Reductions) {
    const Value header_only = arr(1, 2, {txt("Name"), txt("Amount")});
    const Value all = criteria_col({txt("Name")});
    // Puts the header V above the given values, so a list of n values becomes a table of n records
    // that v_all selects in full.
    const auto one_field = [](std::vector<Value> values) {
        std::vector<Value> cells = {txt("V")};
        cells.insert(cells.end(), values.begin(), values.end());
        return Value::from(orlith_core::value::Array::column(std::move(cells)));
    };
    const Value v_all = criteria_col({txt("V")});
    // Four records. DCOUNTA gives 3, because the error and the empty text count as filled and the
    // blank does not.
    const Value mixed = one_field({err(CellError::NA), txt(""), blank(), number(5)});
    // One number beside a text: the sample forms need two numbers and give #DIV/0!, while the
    // population forms give 0.
    const Value four = one_field({number(4), txt("x")});
    // The mean is 20 and the squared deviations sum to 100+0+100 = 200. Divided by n-1 = 2 that is
    // a variance of 100 and a deviation of 10.
    const Value three = one_field({number(10), number(20), number(30)});
    // With nothing to reduce, DSUM, DPRODUCT and DMAX give 0, DAVERAGE and DVARP #DIV/0!, and DGET
    // #VALUE!. DGET passes over blanks and needs a single value: {blank, 5} gives 5, but 1 and 5
    // together give #NUM!. A sum past the range of a double, 1e308 twice, is #NUM! rather than
    // infinity.
    expect_outcomes({
        {called("DSUM", {a(header_only), s("Amount"), a(all)}), "0"},
        {called("DCOUNT", {a(header_only), s("Amount"), a(all)}), "0"},
        {called("DAVERAGE", {a(header_only), s("Amount"), a(all)}), "#DIV/0!"},
        {called("DGET", {a(header_only), s("Amount"), a(all)}), "#VALUE!"},

        {called("DCOUNT", {a(mixed), a(blank()), a(v_all)}), "4"},
        {called("DCOUNTA", {a(mixed), s("V"), a(v_all)}), "3"},
        {called("DGET", {a(one_field({blank(), number(5)})), s("V"), a(v_all)}), "5"},
        {called("DGET", {a(one_field({number(1), number(5)})), s("V"), a(v_all)}), "#NUM!"},
        {called("DGET", {a(one_field({err(CellError::NA), txt("")})), s("V"), a(v_all)}), "#N/A"},
        {called("DPRODUCT", {a(one_field({txt("x")})), s("V"), a(v_all)}), "0"},
        {called("DPRODUCT", {a(three), s("V"), a(v_all)}), "6000"},
        {called("DMAX", {a(one_field({txt("x")})), s("V"), a(v_all)}), "0"},
        {called("DMAX", {a(three), s("V"), a(v_all)}), "30"},
        {called("DMIN", {a(three), s("V"), a(v_all)}), "10"},
        {called("DAVERAGE", {a(three), s("V"), a(v_all)}), "20"},
        {called("DSTDEV", {a(four), s("V"), a(v_all)}), "#DIV/0!"},
        {called("DVAR", {a(four), s("V"), a(v_all)}), "#DIV/0!"},
        {called("DVARP", {a(four), s("V"), a(v_all)}), "0"},
        {called("DSTDEVP", {a(four), s("V"), a(v_all)}), "0"},
        {called("DVARP", {a(header_only), s("Amount"), a(all)}), "#DIV/0!"},
        {called("DVAR", {a(three), s("V"), a(v_all)}), "100"},
        {called("DSTDEV", {a(three), s("V"), a(v_all)}), "10"},
        {called("DSUM", {a(one_field({number(1e308), number(1e308)})), s("V"), a(v_all)}), "#NUM!"},
    });
}
