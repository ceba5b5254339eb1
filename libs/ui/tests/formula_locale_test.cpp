/*
 * Tests the translation between formulas as they are stored and as a Spanish user reads and types
 * them. canonical() turns an entry into the stored form, display() goes the other way, and one
 * test feeds the output of display() back through canonical() to show that the two agree. The
 * workbook passed in matters: a word it uses for a name or a table is not translated, as the text
 * would then mean something else. Most tests run a table of given and wanted texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_ui/formula_locale/canonical.h"
#include "orlith_ui/formula_locale/display.h"

using namespace orlith_ui::formula_locale;
using orlith_formula::input::FormulaLocale;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

namespace {

constexpr FormulaLocale SPANISH = FormulaLocale::Spanish;
constexpr FormulaLocale ENGLISH = FormulaLocale::Canonical;

struct Case {
    std::string given;
    std::string want;
};

// Turns a failure into text beginning with "error: ", so entries that must be refused can stand in
// the same table as those that commit.
std::string committed(std::string_view entry, const Workbook* book = nullptr) {
    const auto text = canonical(entry, book, 0);
    return text ? *text : "error: " + text.error().message;
}

std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// A workbook whose names and tables use Spanish words.
Workbook book_with_names(const std::vector<std::string>& names, const std::string& table = "") {
    Workbook book = Workbook::make();
    // No sheet is given for the name, so it holds in the whole workbook and not on one sheet.
    for (const std::string& name : names) book.names.push_back(DefinedName{name, std::nullopt, "Sheet1!$A$1", "", false});
    if (!table.empty()) {
        orlith_model::features::Table t;
        t.name = table;
        book.sheet_mut(0)->tables.push_back(t);
    }
    return book;
}

}  // namespace

TEST(FormulaLocaleCanonical, SpanishEntriesCommitInStoredForm) {
    // In the second case 1,5 becomes 1.5 and the semicolon a comma, while the quoted ">1,5" stays
    // as typed. A LET name counts only after its own value: in LET(falso;falso;falso) the second
    // word is still the constant FALSE and the third is the name. A function that is not known
    // keeps its name, and an entry starting with "+" gains an "=".
    const Case cases[] = {
        {"=SUMA(A1;B2)", "=SUM(A1,B2)"},
        {"=suma(1,5;sumar.si(A:A;\">1,5\"))", "=SUM(1.5,SUMIF(A:A,\">1,5\"))"},
        {"=verdadero", "=TRUE"},
        {"=Falso+1", "=FALSE+1"},
        {"=SI(A1>1;VERDADERO;FALSO)", "=IF(A1>1,TRUE,FALSE)"},
        {"={1\\2;3\\4}", "={1,2;3,4}"},
        {"=-A1", "=-A1"},
        {"+(1)", "=+(1)"},
        {"=MIFUNCION(1;2)", "=MIFUNCION(1,2)"},
        {"=LET(falso;1;falso+verdadero)", "=LET(falso,1,falso+TRUE)"},
        {"=LET(falso;falso;falso)", "=LET(falso,FALSE,falso)"},
        {"=LAMBDA(verdadero;verdadero+1)(2)", "=LAMBDA(verdadero,verdadero+1)(2)"},
        {"=SUMA(A1;", "error: unexpected end of formula"},
        {"=" + repeat("(", 257) + "1" + repeat(")", 257), "error: formula is nested too deeply"},
    };
    for (const Case& c : cases) EXPECT_EQ(committed(c.given), c.want) << c.given;
}

TEST(FormulaLocaleCanonical, LongSumsCommit) {
    // 300 terms side by side are long but not nested, so they must not run into the limit that
    // refuses 257 brackets.
    std::string sum = "=A1";
    for (int i = 2; i <= 300; ++i) sum += "+A" + std::to_string(i);
    EXPECT_EQ(committed(sum), sum);
}

TEST(FormulaLocaleCanonical, NamesAndTablesKeepTheirWords) {
    // Letter case does not matter: the name "suma" keeps SUMA and the table "Contar" keeps CONTAR.
    // PROMEDIO and falso are not used by the workbook, so they are still translated.
    const Workbook book = book_with_names({"VERDADERO", "suma"}, "Contar");
    const Case cases[] = {
        {"=VERDADERO", "=VERDADERO"},
        {"=falso", "=FALSE"},
        {"=SUMA(1)", "=SUMA(1)"},
        {"=CONTAR(1)", "=CONTAR(1)"},
        {"=PROMEDIO(1)", "=AVERAGE(1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(committed(c.given, &book), c.want) << c.given;
}

TEST(FormulaLocaleDisplay, SpanishShowsLocalWordsAndSeparators) {
    std::string sum = "=SUM(A1)";
    for (int i = 2; i <= 300; ++i) sum += "+A" + std::to_string(i);
    const std::string deep = "=1" + repeat("%", 300);
    // A word stays canonical where its Spanish form would be caught by a local name:
    // LET(VERDADERO,5,TRUE) keeps TRUE, while the FALSE outside the LAMBDA becomes FALSO. "=SUM("
    // is not a whole formula and is shown as stored, and text without "=" is left alone, so 12.5
    // keeps its point.
    const Case cases[] = {
        {"=SUM(1.5,A1)", "=SUMA(1,5;A1)"},
        {"=IF(TRUE,1,0)", "=SI(VERDADERO;1;0)"},
        {"={1,2;3,4}", "={1\\2;3\\4}"},
        {"={TRUE,FALSE}", "={VERDADERO\\FALSO}"},
        {"=\"1.5,2\"&A1", "=\"1.5,2\"&A1"},
        {"=(A1,B1)", "=(A1;B1)"},
        {"=LET(VERDADERO,5,TRUE)", "=LET(VERDADERO;5;TRUE)"},
        {"=LAMBDA(falso,falso)(FALSE)", "=LAMBDA(falso;falso)(FALSO)"},
        {"=_xludf.MYFN(1.5)", "=MYFN(1,5)"},
        {"=SUM(", "=SUM("},
        {deep, deep},
        {sum, "=SUMA" + sum.substr(4)},
        {"+A1", "+A1"},
        {"12.5", "12.5"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(display(c.given, SPANISH, nullptr, 0), c.want) << c.given;
}

TEST(FormulaLocaleDisplay, EnglishOnlyHidesUdfPrefixes) {
    // The prefix goes in any letter case, but not inside quoted text, nor in a formula whose quote
    // is never closed.
    const Case cases[] = {
        {"=SUM(A1:A3)", "=SUM(A1:A3)"},
        {"=_xludf.MYFN(1)+_XLUDF.other(2)", "=MYFN(1)+other(2)"},
        {"=\"_xludf.X(\"", "=\"_xludf.X(\""},
        {"=_xludf.X(\"", "=_xludf.X(\""},
    };
    for (const Case& c : cases) EXPECT_EQ(display(c.given, ENGLISH, nullptr, 0), c.want) << c.given;
    EXPECT_TRUE(has_udf_prefix("=_XLudf.F(1)"));
    // Without the dot and a function name after it, the word is not a prefix.
    EXPECT_FALSE(has_udf_prefix("=_xludf"));
}

TEST(FormulaLocaleDisplay, NamesAndTablesKeepCanonicalWords) {
    // The mirror of the canonical test: with a name "Verdadero" in the workbook, showing TRUE as
    // VERDADERO would read back as that name, so TRUE stays. FALSE and COUNT clash with nothing
    // and are translated.
    const Workbook book = book_with_names({"Verdadero", "SUMA"}, "Promedio");
    const Case cases[] = {
        {"=TRUE", "=TRUE"},
        {"=FALSE", "=FALSO"},
        {"=SUM(A1)", "=SUM(A1)"},
        {"=AVERAGE(A1)", "=AVERAGE(A1)"},
        {"=COUNT(A1)", "=CONTAR(A1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(display(c.given, SPANISH, &book, 0), c.want) << c.given;
}

TEST(FormulaLocaleDisplay, DisplayReadsBackToTheStoredFormula) {
    // The plain workbook lets the words be translated, and the named one blocks VERDADERO, SUMA
    // and SI. Each formula must survive the round trip in both, so the two directions have to
    // agree on what is blocked.
    const Workbook plain = Workbook::make();
    const Workbook named = book_with_names({"VERDADERO", "SUMA"}, "SI");
    const std::string stored[] = {
        "=SUM(1.5,A1)",         "=IF(TRUE,SUMIF(A:A,\">1\"),FALSE)", "={1.5,2;3,4}",
        "=LET(VERDADERO,5,TRUE)", "=(A1,B1)",                         "=VLOOKUP(A1,B:C,2,FALSE)*100%",
        "=LAMBDA(x,x+1)(2)",    "=Sheet2!A1&\"a,b\"",
    };
    for (const Workbook* book : {&plain, &named})
        for (const std::string& text : stored)
            EXPECT_EQ(committed(display(text, SPANISH, book, 0), book), text) << text;
}

TEST(FormulaLocaleDisplay, FunctionListsShowTheLocalNameUnlessTheWorkbookUsesIt) {
    Workbook book = book_with_names({"suma"}, "Promedio");
    // The copy gives the workbook a second sheet, index 1, to which the name "Contar" below
    // belongs. That name blocks CONTAR on sheet 1 but not on sheet 0.
    book.sheets.push_back(book.sheets.front());
    book.names.push_back(DefinedName{"Contar", 1, "Sheet1!$A$1", "", true});
    const struct {
        const Workbook* book;
        FormulaLocale locale;
        std::size_t sheet;
        std::string_view name, shown;
    } cases[] = {
        {nullptr, SPANISH, 0, "SUM", "SUM"},  // no document: canonical names
        {&book, ENGLISH, 0, "COUNT", "COUNT"},
        {&book, SPANISH, 0, "SUM", "SUM"},        // a workbook name, any letter case
        {&book, SPANISH, 0, "AVERAGE", "AVERAGE"},  // a table
        {&book, SPANISH, 0, "COUNT", "CONTAR"},  // a name of another sheet
        {&book, SPANISH, 1, "COUNT", "COUNT"},   // a hidden name of the active sheet
        {&book, SPANISH, 0, "IF", "SI"},
        {&book, SPANISH, 0, "PMT", "PMT"},  // no Spanish spelling
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown_function_name(c.name, c.locale, c.book, c.sheet), c.shown) << c.name << " on sheet " << c.sheet;
}
