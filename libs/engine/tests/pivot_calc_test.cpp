/*
 * Checks how the formulas of a pivot table's calculated fields are compiled and then worked out.
 * The compile tests print a formula as its field names followed by a tree in which numbered
 * placeholders stand for those names, or get the message that refuses it. The set tests build a
 * `Calc` from names and formulas, fill its totals and ask for a value, which calls back for the
 * source fields it needs. Between them they pin the limits on length, nesting and number of
 * fields, and the errors that come from cycles and failed formulas.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/pivot/calc.h"
#include "orlith_formula/printer.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::features::PivotCalcField;
using orlith_model::features::PivotTable;
using orlith_model::workbook::Workbook;
namespace calc = orlith_engine::pivot_calc;

// The same message is expected for a cell, a range, a sheet reference and a table reference.
const std::string CELLS = "A calculated field can't refer to cells or tables; use field names.";
// "Unit Price" has a blank and "It's" an apostrophe, so the formulas below write both in single
// quotes, the second as 'It''s'.
const std::vector<std::string> FIELDS = {"Sales", "Qty", "Unit Price", "Cost", "It's"};
// Calculated fields as name and formula.
using Fields = std::vector<std::pair<std::string, std::string>>;

Value num(double x) { return Value::number(x); }
Value error(CellError e) { return Value::error(e); }

// "names: tree" of a compiled formula, or its message.
std::string compiled(const std::string& formula, std::vector<std::string> fields = FIELDS) {
    // Gives back the field's own spelling, not the written one, which is why "=qty" lists [Qty].
    // The view points into `fields`, which is a copy owned by this call and outlives both the
    // compile and the loop over the names.
    const auto resolve = [&fields](std::string_view written) -> std::optional<std::string_view> {
        for (const std::string& f : fields)
            if (orlith_core::utf8::eq_ignore_ascii_case(f, orlith_core::utf8::trim(written))) return f;
        return std::nullopt;
    };
    const auto result = calc::compile(formula, resolve);
    if (!result) return result.error();
    std::string out;
    // A formula without fields leaves this empty, so its expected text starts with the blank added
    // below, as in " 0.2".
    for (const std::string& name : result->names) out += "[" + name + "]";
    return out + " " + orlith_formula::printer::print(result->expr);
}

// Placeholders are numbered by first use and a repeated name shares its number: "=qty*'Unit
// Price'/QTY" has two names and prints __pcf0*__pcf1/__pcf0. Words inside double quotes stay text,
// even with a lone apostrophe in them, and the "e" of 1e3 belongs to the number. The "=" in front
// is optional, and a second one leaves no trace in the printed tree.
TEST(PivotCalcCompile, ReplacesFieldNamesWithPlaceholders) {
    const struct {
        const char* formula;
        const char* expect;
    } cases[] = {
        {"=Sales*0.1", "[Sales] __pcf0*0.1"},
        {"Sales*0.1", "[Sales] __pcf0*0.1"},
        {" =Sales*0.1 ", "[Sales] __pcf0*0.1"},
        {"= \tSales*0.1", "[Sales] __pcf0*0.1"},
        {"='Unit Price'*Qty", "[Unit Price][Qty] __pcf0*__pcf1"},
        {"='It''s'", "[It's] __pcf0"},
        {"=qty*'Unit Price'/QTY", "[Qty][Unit Price] __pcf0*__pcf1/__pcf0"},
        {"=sales+SALES+'Sales'", "[Sales] __pcf0+__pcf0+__pcf0"},
        {"=' Sales '", "[Sales] __pcf0"},
        {"=\"Sales\"&Sales", "[Sales] \"Sales\"&__pcf0"},
        {"=\"a \"\"Qty\"\"\"&Qty", "[Qty] \"a \"\"Qty\"\"\"&__pcf0"},
        {"=\"'Cost\"&'Cost'", "[Cost] \"'Cost\"&__pcf0"},
        {"=1e3+Sales", "[Sales] 1000+__pcf0"},
        {"=1E+3*.5", " 1000*0.5"},
        {"=2e-1", " 0.2"},
        {"=1/2", " 1/2"},
        {"=ROUND(Sales,1)", "[Sales] ROUND(__pcf0,1)"},
        {"=IF(Sales>0,TRUE,#N/A)", "[Sales] IF(__pcf0>0,TRUE,#N/A)"},
        {"=SUM({1,2})*Cost", "[Cost] SUM({1,2})*__pcf0"},
        {"==Sales", "[Sales] __pcf0"},
    };
    for (const auto& c : cases) EXPECT_EQ(compiled(c.formula), c.expect) << c.formula;
}

// Each case adds one field to the usual ones. A word that names a field wins over its reading as a
// cell, so with a field A1 the formula "=A1*2" compiles, while the next test refuses the same text
// without that field. The "e5" of "=2e5" stays an exponent although a field has that name.
TEST(PivotCalcCompile, ReadsWordsAsTheSourceSpellsThem) {
    const struct {
        const char* field;
        const char* formula;
        const char* expect;
    } cases[] = {
        // A word before "(" is a function even when a field has its name; with a
        // blank before "(" it stays a word, which the parser reads as a name.
        {"SUM", "=SUM(Sales)", "[Sales] SUM(__pcf0)"},
        {"SUM", "=SUM (Sales)", "There's no field named 'SUM'."},
        {"SUM", "=SUM*2", "[SUM] __pcf0*2"},
        {"A1", "=A1*2", "[A1] __pcf0*2"},
        {"Q1.Sales", "=q1.sales/2", "[Q1.Sales] __pcf0/2"},
        {"_id", "=_ID+1", "[_id] __pcf0+1"},
        {"Stück", "=Stück*2", "[Stück] __pcf0*2"},
        {"Fläche²", "=Fläche²+1", "[Fläche²] __pcf0+1"},
        {"数量", "=数量*Qty", "[数量][Qty] __pcf0*__pcf1"},
        {"e5", "=2e5", " 200000"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fields = FIELDS;
        fields.emplace_back(c.field);
        EXPECT_EQ(compiled(c.formula, fields), c.expect) << c.formula;
    }
}

// The first word from the left that can't be used decides the message: "=Sales+Foo*A1" complains
// about Foo, "=Sales+A1*Foo" about the cell. A doubled quote is an escaped one and doesn't close
// its text or name, so "a"" and 'It''s are unterminated.
TEST(PivotCalcCompile, RefusesWhatIsNoFormulaOverFields) {
    const struct {
        std::string formula;
        std::string expect;
    } cases[] = {
        {"=", "The formula is empty."},
        {"   ", "The formula is empty."},
        {" = ", "The formula is empty."},
        {"=\"abc", "The formula has an unterminated text value."},
        {"=\"a\"\"", "The formula has an unterminated text value."},
        {"='abc", "The formula has an unterminated field name."},
        {"='It''s", "The formula has an unterminated field name."},
        {"='Foo'", "There's no field named 'Foo'."},
        {"=Foo", "There's no field named 'Foo'."},
        {"=Sales+Foo*A1", "There's no field named 'Foo'."},
        {"=Sales+A1*Foo", CELLS},
        {"=A1*2", CELLS},
        {"=Sheet1!B2", CELLS},
        {"=Table1[Sales]", CELLS},
        {"=SUM(A:A)", CELLS},
        {"=$C$3", CELLS},
        {"=Sales+", "The formula contains an error."},
        {"=(Sales", "The formula contains an error."},
    };
    for (const auto& c : cases) EXPECT_EQ(compiled(c.formula), c.expect) << c.formula;
}

TEST(PivotCalcCompile, LimitsTheTrimmedFormulaTo8192Bytes) {
    // "11+1+1…", padded with blanks and an "=" that the limit does not count.
    const auto formula = [](std::size_t bytes) {
        // Each "+1" adds two bytes, so the start must have the parity of the target for the loop
        // to land on it exactly: 8192 is 2 + 4095 * 2, and 8193 is 3 + 4095 * 2.
        std::string body(bytes % 2 == 0 ? "11" : "111");
        while (body.size() < bytes) body += "+1";
        return "  = " + body + "  ";
    };
    // Only the start is compared, as the printed tree is about as long as the formula. The first
    // blank is there because no names come before it.
    EXPECT_EQ(compiled(formula(8192)).substr(0, 6), " 11+1+");
    EXPECT_EQ(compiled(formula(8193)), "The formula is too long.");
}

// A workbook of one sheet and a pivot table whose calculated fields are given
// as "name=formula"; source field values come from `totals`.
struct Calc {
    Workbook book = Workbook::make();
    // A field that isn't in here is answered with an empty value, which the formulas below count
    // as zero.
    std::map<std::string, Value> totals;
    // Counts the requests for each source field, so a test can tell whether a result was reused or
    // worked out again.
    std::map<std::string, int> asked;
    calc::CalcSet set;

    explicit Calc(const Fields& fields,
                  const std::vector<std::string>& source = FIELDS)
        : set(make(fields, source)) {}

    // Static, since it runs while the members are still being initialised. The table is gone when
    // this returns, but the set made from it is used for the rest of the test.
    static calc::CalcSet make(const Fields& fields,
                              const std::vector<std::string>& source) {
        PivotTable table;
        for (const auto& [name, formula] : fields) table.calculated_fields.push_back(PivotCalcField{name, formula});
        return calc::CalcSet::make(table, source);
    }

    Value value(std::string_view name) {
        const auto field_value = [this](std::string_view source) {
            ++asked[std::string(source)];
            const auto at = totals.find(std::string(source));
            return at == totals.end() ? Value() : at->second;
        };
        const auto index = set.index(name);
        // An unknown name is passed on as the index just past the last field, which reaches the
        // set's own handling of a bad index; a test below expects #REF! from it.
        return set.value(book, index ? *index : set.names().size(), field_value);
    }
};

TEST(PivotCalcSet, EvaluatesFormulasOnTheFieldTotals) {
    // Only the top left element of an array takes part: with this pair as Sales, "=Sales+1" is 3 +
    // 1 = 4. An array result is cut down the same way, so "={5,6}+Sales" with Sales 1 gives 6.
    const Value pair = Value::from(*Array::make(1, 2, {num(3), num(4)}));
    const struct {
        const char* formula;
        Value sales;
        Value expect;
    } cases[] = {
        {"=1/2", Value(), num(0.5)},
        {"=Sales/10", num(10), num(1)},
        {"=Sales/0", num(10), error(CellError::Div0)},
        {"=Sales+1", Value(), num(1)},
        {"=Sales", Value(), num(0)},
        {"=Sales*2", error(CellError::NA), error(CellError::NA)},
        {"=Sales&\"!\"", Value::from("abc"), Value::from("abc!")},
        {"=NOT(Sales)", Value::boolean(true), Value::boolean(false)},
        {"=Sales+1", pair, num(4)},
        {"={5,6}+Sales", num(1), num(6)},
        {"=Sales+\"x\"", num(1), error(CellError::Value)},
        {"=NOSUCHFUNCTION(Sales)", num(1), error(CellError::Name)},
    };
    for (const auto& c : cases) {
        Calc calc(Fields{{"F", c.formula}});
        calc.totals["Sales"] = c.sales;
        EXPECT_EQ(calc.value("F"), c.expect) << c.formula;
    }
}

TEST(PivotCalcSet, ValuesMissingForNamesCountAsZero) {
    // Takes every word as a field, so the test doesn't depend on a field list.
    const auto resolve = [](std::string_view written) -> std::optional<std::string_view> { return written; };
    const auto compiled = calc::compile("=Sales+Qty*2+1", resolve);
    ASSERT_TRUE(compiled.ok());
    const Workbook book = Workbook::make();
    // One value for two names: Qty gets none and counts as 0, so the result is 5 + 0 * 2 + 1 = 6.
    // With no values at all only the 1 is left.
    const Value sales[] = {num(5)};
    EXPECT_EQ(calc::eval(book, *compiled, sales), num(6));
    EXPECT_EQ(calc::eval(book, *compiled, {}), num(1));
}

// T needs Profit directly and again through Margin, but Profit is worked out once: 10 - 4 = 6, and
// 6 + 0.6 = 6.6. Cost is therefore asked for once, and Sales twice, by Profit and by Margin.
TEST(PivotCalcSet, WorksOutEachCalculatedFieldOncePerCall) {
    Calc calc(Fields{{"Profit", "=Sales-Cost"}, {"Margin", "=Profit/Sales"}, {"T", "=Profit+Margin"}});
    calc.totals = {{"Sales", num(10)}, {"Cost", num(4)}};
    EXPECT_EQ(calc.value("Margin"), num(0.6));
    // The call for Margin has already counted requests, which must not mix with those for T.
    calc.asked.clear();
    EXPECT_EQ(calc.value("T"), num(6.6));
    EXPECT_EQ(calc.asked, (std::map<std::string, int>{{"Cost", 1}, {"Sales", 2}}));
    // Nothing is kept from one call to the next.
    calc.totals["Cost"] = num(9);
    EXPECT_EQ(calc.value("Profit"), num(1));
}

// Triple takes the calculated Sales, 2 * 3 = 6, and not the source total of 100. The empty request
// map shows that the source field wasn't even asked for.
TEST(PivotCalcSet, CalculatedFieldsShadowSourceFieldsOfTheirName) {
    Calc calc(Fields{{"Sales", "=2"}, {"Triple", "=Sales*3"}});
    calc.totals["Sales"] = num(100);
    EXPECT_EQ(calc.value("Triple"), num(6));
    EXPECT_TRUE(calc.asked.empty());
}

// A field's own source fields come first, then those reached through other calculated fields, each
// listed once. "Per unit" gives Qty and Unit Price, then Sales and Cost through Margin and Profit.
// Multiplying by 0 doesn't take a field off the list, and Loop's use of itself doesn't keep the
// search from ending.
TEST(PivotCalcSet, ListsTheSourceFieldsAFieldNeeds) {
    const Calc calc(Fields{{"Profit", "=Sales-Cost"},
                     {"Margin", "=Profit/Sales"},
                     {"Per unit", "=Margin/Qty+'Unit Price'*0+Margin"},
                     {"Loop", "=Loop+Qty"},
                     {"Const", "=1"},
                     {"Broken", "=Foo"}});
    const struct {
        const char* field;
        std::vector<std::string> expect;
    } cases[] = {
        {"Margin", {"Sales", "Cost"}},
        {"Per unit", {"Qty", "Unit Price", "Sales", "Cost"}},
        {"Loop", {"Qty"}},
        {"Const", {}},
        {"Broken", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(calc.set.source_refs(*calc.set.index(c.field)), c.expect) << c.field;
    EXPECT_TRUE(calc.set.source_refs(99).empty());
}

// C isn't part of a cycle, so it isn't cyclic, yet it takes over the #REF! of A. Profit has no
// totals set and gives 0 - 0.
TEST(PivotCalcSet, FieldsThatUseThemselvesAreCyclicAndGiveRef) {
    Calc calc(Fields{{"A", "=B+1"}, {"B", "=A+1"}, {"X", "=X*2"}, {"C", "=A+Sales"}, {"Profit", "=Sales-Cost"}});
    const struct {
        const char* field;
        bool cyclic;
        Value expect;
    } cases[] = {
        {"A", true, error(CellError::Ref)},
        {"B", true, error(CellError::Ref)},
        {"X", true, error(CellError::Ref)},
        {"C", false, error(CellError::Ref)},
        {"Profit", false, num(0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc.set.is_cyclic(*calc.set.index(c.field)), c.cyclic) << c.field;
        EXPECT_EQ(calc.value(c.field), c.expect) << c.field;
    }
    EXPECT_FALSE(calc.set.is_cyclic(99));
}

// The limit counts steps below the field asked for. A chain of 65 has 64 steps under F0 and still
// works; with 66 there are 65 and F0 gives #REF!, while F1 in the same chain is back at 64 and
// gives 1.
TEST(PivotCalcSet, NestsCalculatedFieldsAtMost64Deep) {
    // F0 uses F1 … up to the last, which is 1.
    const auto chain = [](int length) {
        Fields fields;
        for (int i = 0; i + 1 < length; ++i) fields.emplace_back("F" + std::to_string(i), "=F" + std::to_string(i + 1));
        fields.emplace_back("F" + std::to_string(length - 1), "=1");
        return fields;
    };
    EXPECT_EQ(Calc(chain(65)).value("F0"), num(1));
    EXPECT_EQ(Calc(chain(66)).value("F0"), error(CellError::Ref));
    EXPECT_EQ(Calc(chain(66)).value("F1"), num(1));
}

// The error of a failed formula behaves as a normal value: G passes on the #NAME? of F, and
// IFERROR in H catches it.
TEST(PivotCalcSet, FieldsThatFailedToCompileGiveName) {
    Calc calc(Fields{{"F", "=Foo+1"}, {"G", "=F+1"}, {"H", "=IFERROR(F,7)"}});
    EXPECT_EQ(calc.set.compiled()[0].error(), "There's no field named 'Foo'.");
    EXPECT_EQ(calc.value("F"), error(CellError::Name));
    EXPECT_EQ(calc.value("G"), error(CellError::Name));
    EXPECT_EQ(calc.value("H"), num(7));
    EXPECT_FALSE(calc.set.is_cyclic(0));
    EXPECT_EQ(calc.value("nothing"), error(CellError::Ref));
}

// Of Fld_0 to Fld_256 the last is cut off, so a formula naming it finds no field, while Fld_255 is
// still in.
TEST(PivotCalcSet, HoldsTheFirst256CalculatedFields) {
    Fields fields;
    for (int i = 0; i < 257; ++i) fields.emplace_back("Fld_" + std::to_string(i), "=1");
    fields[0].second = "=Fld_256*2";
    fields[1].second = "=Fld_255*2";
    const Calc calc(fields);
    ASSERT_EQ(calc.set.names().size(), 256u);
    EXPECT_EQ(calc.set.compiled()[0].error(), "There's no field named 'Fld_256'.");
    EXPECT_TRUE(calc.set.compiled()[1].ok());

    std::vector<std::string> source = FIELDS;
    // With a source column of the cut name, the same formula compiles again.
    source.emplace_back("Fld_256");
    EXPECT_TRUE(Calc(fields, source).set.compiled()[0].ok());
}

// Of two names that differ only in case the first wins, so "profit" gives 1 and not 2. Letters
// outside ASCII aren't folded, so "STÜCK" doesn't find "Stück".
TEST(PivotCalcSet, LooksNamesUpTrimmedAndIgnoringAsciiCase) {
    const Calc calc(Fields{{"Margin", "=1"}, {"Profit", "=1"}, {"profit", "=2"}, {"Stück", "=3"}});
    const struct {
        const char* name;
        std::optional<std::size_t> expect;
    } cases[] = {
        {" profit ", 1},          {"PROFIT", 1}, {"Stück", 3}, {"STÜCK", std::nullopt},
        {"Prof", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(calc.set.index(c.name), c.expect) << c.name;
}

TEST(PivotCalcSet, LiteralsStandForValues) {
    // An array whose only element is an array again; the literal goes down through both to the 2.
    const Value nested = Value::from(*Array::make(1, 1, {Value::from(*Array::make(1, 1, {num(2)}))}));
    const struct {
        Value value;
        const char* expect;
    } cases[] = {
        {Value(), "0"},
        {num(-1.5), "-1.5"},
        {Value::from("a\"b"), "\"a\"\"b\""},
        {Value::boolean(true), "TRUE"},
        {error(CellError::Div0), "#DIV/0!"},
        {Value::from(*Array::make(1, 2, {Value::from("x"), num(1)})), "\"x\""},
        {nested, "2"},
        {Value::from(Array{0, 0, {}}), "0"},  // no data, as a document may hold
    };
    for (const auto& c : cases) EXPECT_EQ(orlith_formula::printer::print(calc::literal(c.value)), c.expect) << c.expect;
}

}  // namespace
