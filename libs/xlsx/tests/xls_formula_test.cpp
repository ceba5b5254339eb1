/*
 * Feeds hand-written BIFF8 formula tokens to decode and checks the outcome as text. Each table row
 * goes through decoded, which resolves sheets and names against the fixed tables from links,
 * prints the tree and parses that text again, so a printout that reads back as a different tree
 * fails as well. A decoding failure comes back through the same string, which lets the success
 * table and the failure table share one comparison. The remaining tests pin the nesting limit and
 * the function and error code lookups.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/xls/formula/codes.h"
#include "orlith_xlsx/xls/formula/decode.h"
#include "orlith_xlsx/xls/formula/function.h"

using namespace orlith_xlsx::xls::formula;
using orlith_core::value::CellError;

namespace {

using Bytes = std::vector<std::uint8_t>;

Links links() {
    Links l;
    l.sheets = {"Sheet1", "Sheet2", "Data"};
    // Tokens number these names from 1, so 1 is Rate and 0 is refused. The flag marks a skipped
    // name: Outside fails in a cell formula but still decodes by name in Context::Name.
    l.names = {{"Rate", false}, {"Outside", true}, {"", false}};
    // Book 0 is this workbook, book 1 another file and book 2 the add-in functions. The add-in
    // entry is called by name, and its _xlfn. prefix is gone from the printed call, IFERROR(A1,0).
    l.supbooks = {{Links::Book::Self, {}}, {Links::Book::External, {"Other"}}, {Links::Book::AddIn, {"_xlfn.IFERROR"}}};
    // Each entry is book, first sheet, last sheet, and tokens index the list from 0. Entry 1 spans
    // Sheet1:Data, entry 2 has deleted sheets and prints #REF!, and entry 5 names book 7, which
    // supbooks lacks. The cases depend on these positions, so append new entries at the end.
    l.extern_sheets = {{0, 0, 0}, {0, 0, 2}, {0, 0xFFFE, 0xFFFE}, {1, 0, 0}, {2, 0xFFFE, 0xFFFE}, {7, 0, 0}};
    return l;
}

struct Case {
    const char* name;
    Bytes formula;
    std::string want;  // printed text, or the failure phrase
    // Data stored after the tokens: the size and values of an array constant, or the areas that
    // belong to a memory token.
    Bytes extra = {};
    // Shared formulas store offsets from this zero-based cell. With base row 4 and column 1, a row
    // offset of 0xFFFF (-1) and a column offset of 1 give row 3, column 2, which is C4.
    std::uint32_t base_row = 0;
    std::uint32_t base_col = 0;
    // Decides how a value-class area reads: a cell or shared formula prints it with @, an array
    // formula leaves it whole.
    Context context = Context::Cell;
};

// Decodes, prints, and checks that the text parses back to the same tree.
std::string decoded(const Case& c) {
    const Links l = links();
    const auto tree = decode(c.formula, c.extra, c.base_row, c.base_col, c.context, l);
    // The phrase takes the place of the text, so a case that fails unexpectedly shows its reason
    // in the comparison.
    if (!tree) return tree.error();
    const std::string text = orlith_formula::printer::print(*tree);
    const auto again = orlith_formula::parser::parse_syntax(text);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a string.
    EXPECT_TRUE(again && *again == *tree) << c.name << ": " << text << " reads back as another tree";
    return text;
}

// Tokens for a relative cell reference.
Bytes a1(std::uint8_t row, std::uint8_t col) { return {0x24, row, 0, col, 0xC0}; }

// Joins pieces in order, so that references built by a1 can stand between literal token bytes.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(XlsFormula, DecodesTokensToTreesThatPrintWithTheSameMeaning) {
    // Tokens are in postfix order with little-endian numbers: A1, B1, 0x03, 2, 0x05 is (A1+B1)*2.
    // In the high byte of a column, 0x80 makes the row relative and 0x40 the column, hence 0x80
    // prints $A1, 0x40 prints C$2 and 0xC0 makes both relative.
    const std::vector<Case> cases{
        {"sum attribute", {0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x19, 0x10, 0, 0}, "SUM(A1:A3)"},
        {"relative to the base cell", {0x2C, 0xFF, 0xFF, 1, 0xC0}, "C4", {}, 4, 1, Context::Shared},
        {"whole sheet is whole columns", {0x25, 0, 0, 0xFF, 0xFF, 0, 0xC0, 0xFF, 0xC0}, "A:IV"},
        {"absolute whole rows", {0x25, 4, 0, 8, 0, 0, 0, 0xFF, 0}, "$5:$9"},
        {"operand class dropped", {0x44, 0, 0, 0, 0x80}, "$A1"},
        {"one sheet", {0x3A, 0, 0, 1, 0, 2, 0x40}, "Sheet1!C$2"},
        {"sheet span", {0x3B, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}, "Sheet1:Data!$A$1:$B$2"},
        {"deleted sheet", {0x3A, 2, 0, 0, 0, 0, 0}, "#REF!"},
        {"by-name call", cat({{0x39, 4, 0, 1, 0, 0, 0}, a1(0, 0), {0x1E, 0, 0, 0x22, 3, 0xFF, 0}}),
         "IFERROR(A1,0)"},
        {"fixed call", {0x1F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x1E, 0, 0, 0x21, 27, 0}, "ROUND(1.5,0)"},
        {"literals", {0x17, 2, 0, 'h', 'i', 0x17, 1, 1, 0xAC, 0x20, 0x08, 0x1D, 1, 0x1C, 0x07, 0x22, 3, 1, 0}, "IF(\"hi\"&\"\xE2\x82\xAC\",TRUE,#DIV/0!)"},
        {"defined name", {0x23, 1, 0, 0, 0}, "Rate"},
        {"failed name inside a name", {0x23, 2, 0, 0, 0}, "Outside", {}, 0, 0, Context::Name},
        {"array constant", {0x20, 0, 0, 0, 0, 0, 0, 0},
         "{1,\"x\";TRUE,#N/A}",
         {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 2, 1, 0, 0, 'x', 4, 1, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x2A, 0, 0, 0, 0, 0, 0, 0}},
        {"missing argument and memory tokens", cat({{0x26, 0, 0, 0, 0, 0, 0}, a1(0, 0), {0x16, 0x22, 2, 1, 0}}),
         "IF(A1,)", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Trees without ptgParen get the parentheses their meaning needs.
        {"minus of a power", {0x1E, 2, 0, 0x1E, 2, 0, 0x07, 0x13}, "-(2^2)"},
        {"sum times two", cat({a1(0, 0), a1(0, 1), {0x03, 0x1E, 2, 0, 0x05}}), "(A1+B1)*2"},
        {"right operand of equal power", {0x1E, 1, 0, 0x1E, 2, 0, 0x1E, 3, 0, 0x04, 0x04}, "1-(2-3)"},
        {"union argument", cat({a1(0, 0), a1(0, 1), {0x10, 0x22, 1, 4, 0}}), "SUM((A1,B1))"},
        {"union at the top", cat({a1(0, 0), a1(0, 1), {0x10}}), "(A1,B1)"},
        {"percent of a negation", {0x1E, 5, 0, 0x13, 0x14}, "(-5)%"},
        {"negation in a range", cat({a1(0, 0), {0x13}, a1(0, 1), {0x11}}), "(-A1):B1"},
        {"carried parentheses unchanged", {0x1E, 2, 0, 0x1E, 2, 0, 0x07, 0x15, 0x13}, "-(2^2)"},
        {"carried parentheses kept", {0x1E, 1, 0, 0x1E, 2, 0, 0x03, 0x15, 0x1E, 3, 0, 0x05}, "(1+2)*3"},
        // An area read as a value meets the formula's cell; read as a reference or an array it stays whole.
        {"value area in a cell", cat({a1(6, 2), {0x45, 6, 0, 6, 0, 6, 0xC0, 9, 0xC0, 0x03}}), "C7+@G7:J7"},
        {"value area in a shared formula", {0x4D, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x41, 184, 0}, "FACT(@B5:B7)", {},
         4, 1, Context::Shared},
        {"value area on another sheet", {0x5B, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, "@Sheet1!$A$1:$B$2"},
        {"value area in an array formula", {0x45, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x41, 184, 0}, "FACT(A1:A3)", {}, 0,
         0, Context::Array},
        {"array area", {0x65, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0}, "A1:A3"},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded(c), c.want) << c.name;
}

TEST(XlsFormula, NamesEveryFailure) {
    // Each 0x16 is a complete one-byte operand, so the bytes are readable tokens and the length
    // has to be checked before the leftover operands are.
    const Bytes long_formula(MAX_FORMULA + 1, 0x16);
    // Several inputs could fail in more than one way, so the phrase also pins which check comes
    // first. "array too large" declares 3 columns by 32768 rows and supplies no values: the size
    // must be refused before the missing data is noticed.
    const std::vector<Case> cases{
        {"too long", long_formula, "formula too long"},
        {"truncated", {0x24, 0, 0, 0}, "truncated formula"},
        {"operand missing", {0x03}, "malformed formula (operand missing)"},
        {"empty", {}, "malformed formula (operand missing)"},
        {"unused operands", {0x16, 0x16}, "malformed formula (unused operands)"},
        {"argument missing", {0x21, 27, 0}, "malformed formula (argument missing)"},
        {"by-name call without operands", {0x22, 0, 0xFF, 0}, "malformed function call"},
        {"by-name call of an expression", {0x1E, 1, 0, 0x22, 1, 0xFF, 0}, "function call through an expression"},
        {"unknown function", {0x21, 202, 0}, "unknown function"},
        {"variable count in ptgFunc", {0x21, 4, 0}, "unknown function argument count"},
        {"macro command", {0x22, 0, 0, 0x80}, "macro sheet commands"},
        {"unknown token", {0x30}, "unknown formula token"},
        {"shared formula reference", {0x01, 0, 0, 0, 0}, "nested shared or array formula reference"},
        {"data table", {0x02, 0, 0, 0, 0}, "what-if data tables"},
        {"natural language", {0x18}, "natural-language formulas"},
        {"infinite number", {0x1F, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, "invalid number constant"},
        {"unknown error", {0x1C, 0x99}, "unknown error constant"},
        {"unknown array value", {0x20, 0, 0, 0, 0, 0, 0, 0}, "unknown array constant value", {0, 0, 0, 0x05}},
        {"array too large", {0x20, 0, 0, 0, 0, 0, 0, 0}, "array constant too large", {2, 0xFF, 0x7F}},
        {"array data cut", {0x20, 0, 0, 0, 0, 0, 0, 0}, "truncated formula", {0, 0, 0, 1, 0}},
        {"missing name", {0x23, 3, 0, 0, 0}, "reference to a missing defined name"},
        {"name number 0", {0x23, 0, 0, 0, 0}, "reference to a missing defined name"},
        {"skipped name in a cell", {0x23, 2, 0, 0, 0}, "defined names Plenara Zarara skipped"},
        {"missing name link", {0x39, 9, 0, 1, 0, 0, 0}, "reference to a missing name link"},
        {"missing workbook of a name", {0x39, 5, 0, 1, 0, 0, 0}, "reference to a missing workbook link"},
        {"external name", {0x39, 3, 0, 1, 0, 0, 0}, "names in other workbooks (external links)"},
        {"name index 0", {0x39, 4, 0, 0, 0, 0, 0}, "invalid name index"},
        {"external name past the list", {0x39, 4, 0, 2, 0, 0, 0}, "reference to a missing name"},
        {"missing sheet link", {0x3A, 9, 0, 0, 0, 0, 0}, "reference to a missing sheet link"},
        {"missing workbook of a sheet", {0x3A, 5, 0, 0, 0, 0, 0}, "reference to a missing workbook link"},
        {"other workbook", {0x3A, 3, 0, 0, 0, 0, 0}, "references to other workbooks (external links)"},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded(c), c.want) << c.name;
}

TEST(XlsFormula, NestingIsBoundedAt256) {
    // The integer is one level and each 0x15 wraps it in another, so 255 parentheses reach depth
    // 256 and pass, while 256 reach 257 and fail.
    for (const auto& [parens, want] : {std::pair{255, "ok"}, std::pair{256, "formula nested too deeply"}}) {
        Bytes formula{0x1E, 1, 0};
        formula.insert(formula.end(), static_cast<std::size_t>(parens), 0x15);
        const auto tree = decode(formula, {}, 0, 0, Context::Cell, links());
        EXPECT_EQ(tree ? std::string("ok") : tree.error(), want) << parens;
    }
}

TEST(XlsFormula, FunctionTableAndCodes) {
    std::size_t entries = 0;
    // Adds 1 for each index that has an entry. The total changes when a row is lost or added, even
    // if no other test uses that function.
    for (unsigned i = 0; i < 400; ++i) entries += function(static_cast<std::uint16_t>(i)).has_value();
    EXPECT_EQ(entries, 372u);
    EXPECT_EQ(function(379)->name, "RTD");
    EXPECT_EQ(function(2)->count, 1);
    // 255 is the code that marks a call by name in the cases above, so it must not resolve to a
    // built-in function.
    EXPECT_FALSE(function(255));

    EXPECT_EQ(function_name("_xlfn.iferror"), "IFERROR");
    EXPECT_EQ(function_name("_xlws.filter"), "FILTER");
    // Only the lower-case prefix is removed; the rest is put in capitals either way.
    EXPECT_EQ(function_name("_XLFN.x"), "_XLFN.X");

    EXPECT_EQ(cell_error(0x2B), CellError::GettingData);
    // An unknown code falls back to #N/A here, whereas the same byte inside a formula is an error
    // in NamesEveryFailure.
    EXPECT_EQ(cell_error(0x99), CellError::NA);
}

}  // namespace
