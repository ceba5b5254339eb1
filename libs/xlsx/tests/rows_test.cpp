/*
 * Feeds small pieces of sheet XML to the sheet reader and compares what it stores and warns about
 * with expected text. Row tests call a helper that zips the XML into a package, prepares a read
 * context, reads sheet "S" and returns the sheet with its warnings. Other helpers flatten cells,
 * row records and warnings into short strings, so a table of cases can state a whole result in one
 * line. Tests on shared formulas also look inside the sheet, comparing handles and parsed trees by
 * identity. The date parser is called directly, and the test of a failing read builds its own
 * context, because the helper treats a failed read as a test failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_core/addr.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_read/iso_datetime.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_core::addr::CellRef;
namespace fmla = orlith_xlsx::fmla;
using orlith_model::sheet::Sheet;

namespace {

// Both messages are compared in full, so a change to the reader's wording must be made here too.
constexpr std::string_view PICTURE_FORMULA =
    "formula-generated cell pictures were imported as static pictures; their formulas were not retained";
constexpr std::string_view BAD_METADATA =
    "some cells have unsupported or missing value metadata; kept their scalar fallback (cell pictures may be missing)";

// The defaults are what a failed read hands back: an empty sheet named S and no warnings.
struct SheetRead {
    Sheet sheet = Sheet::make("S");
    std::vector<std::string> warnings;
};

// The sheet part with `sheet_data` inside its sheetData, read with three shared
// strings, cell formats 0-2 mapped to styles 0, 5 and 6, a picture for vm 1 and a
// dynamic-array mark for cm 1.
SheetRead read_rows(std::string_view sheet_data, std::string_view after = "</sheetData>") {
    // The package reads from the bytes, which must outlive it.
    const auto bytes =
        package_of({{"s.xml", "<worksheet><sheetData>" + std::string(sheet_data) + std::string(after) + "</worksheet>"}});
    auto package = package::Package::open(bytes);
    EXPECT_TRUE(package);
    read::Ctx ctx(std::move(*package));
    // Valid string indexes are 0 to 2, so a cell asking for string 3 is the smallest miss.
    ctx.shared_strings = {orlith_core::SharedStr("zero"), orlith_core::SharedStr("one"), orlith_core::SharedStr("two")};
    ctx.xf_styles = {0, 5, 6};
    // vm counts from 1: vm 1 picks the first entry, a picture, and vm 2 the second, which is
    // present but holds none. vm 3 is past the end.
    ctx.cell_pictures = {orlith_core::Shared<orlith_model::cell::CellPicture>::make(), std::nullopt};
    ctx.dynamic_blocks = {true};
    auto sheet = sheet_read::read_sheet(ctx, "s.xml", "S");
    if (!sheet) {
        // gtest's ASSERT macros need a function returning void, so the failure is recorded by hand
        // and an empty result returned.
        ADD_FAILURE() << sheet.error().display();
        return {};
    }
    return {std::move(*sheet), ctx.report.warnings()};
}

// Text is quoted so that the text '1' differs from the number 1 and outer spaces show. An empty
// value prints as "_", which marks a cell that is stored without a value, for instance for its
// style or formula.
std::string show_value(const orlith_core::value::Value& value) {
    using Kind = orlith_core::value::Value::Kind;
    switch (value.kind()) {
    case Kind::Empty: return "_";
    case Kind::Text: return "'" + std::string(value.as_text()) + "'";
    default: return value.display();
    }
}

// Every stored cell as "A1=value", with "{formula}", "[array range]" and ":style" when set.
std::string show_cells(const Sheet& sheet) {
    std::string out;
    // The expected strings rely on the order of this iteration, which is row by row and then by
    // column: D3 comes before C7.
    for (const auto& entry : sheet.cells.iter()) {
        if (!out.empty()) out += " ";
        out += entry.pos.a1() + "=" + show_value(entry.cell.value);
        if (entry.cell.formula) {
            out += "{" + entry.cell.formula.text() + "}";
            if (entry.cell.formula.array()) out += "[" + entry.cell.formula.array()->a1() + "]";
        }
        // Style 0 is left out, so a cell whose format maps to 0 looks the same as one with no
        // format.
        if (entry.cell.style != 0) out += ":" + std::to_string(entry.cell.style);
    }
    return out;
}

std::string fmt(float px) {
    std::string text = std::to_string(px);
    // std::to_string writes six decimals, so 20 becomes "20.000000". Stripping zeros stops at the
    // point, which protects the zero of "20", and the next line removes the point. 20.4 stays
    // "20.4".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Row records as "index: size custom hidden outline collapsed style".
std::string show_rows(const Sheet& sheet) {
    std::string out;
    for (const auto& [index, info] : *sheet.rows) {
        if (!out.empty()) out += "; ";
        // The index counts from 0, so the row written as r="2" prints as "1:".
        out += std::to_string(index) + ":";
        // The size is optional, so a stored height of 0 prints as "size 0" while a missing one
        // prints nothing. The style below works the same way, but an outline of 0 is left out.
        out += info.size ? " size " + fmt(*info.size) : "";
        out += info.custom ? " custom" : "";
        out += info.hidden ? " hidden" : "";
        out += info.outline ? " outline " + std::to_string(info.outline) : "";
        out += info.collapsed ? " collapsed" : "";
        out += info.style ? " style " + std::to_string(*info.style) : "";
    }
    return out;
}

// The wording is the same for one dropped item, "1 cells or rows".
std::string dropped(int n) {
    return "sheet \"S\": " + std::to_string(n) + " cells or rows outside the 1,048,576 × 16,384 grid were dropped";
}

// No warnings give an empty string, so one comparison checks the number of warnings, their order
// and their wording.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : " | ") + item;
    return out;
}

}  // namespace

TEST(RowReader, RowRecords) {
    const struct {
        // A row without a usable r takes the index after the previous row: following r="5", the
        // next row is row 6. An r outside 1 to 1,048,576 drops the row.
        std::string_view rows;
        // Heights come in points and are stored as pixels at 4/3: 15 gives 20 and 15.3 gives 20.4.
        // They are held between 0 and 546 pixels (409.5 points), so 500 gives 546 and -3 gives 0.
        // A height of "nan" or none at all leaves no record, even with customHeight. Outline
        // levels stop at 7. The s attribute counts only with customFormat, and an index past the
        // format table gives style 0.
        std::string_view records;
        // A row record and its cells are independent: a row with cells but no attributes of note
        // stores no record, and a hidden row may store no cells.
        std::string_view cells;
        int dropped;
    } cases[] = {
        {R"(<row r="0"><c><v>1</v></c></row><row r="1048577"><c><v>1</v></c></row>)", "", "", 2},
        {R"(<row r="1048576" hidden="1"><c><v>1</v></c></row>)", "1048575: hidden", "A1048576=1", 0},
        {R"(<row hidden="1"/><row r="5"/><row hidden="1"><c><v>1</v></c></row>)", "0: hidden; 5: hidden", "A6=1", 0},
        {R"(<row r="x" hidden="1"/>)", "0: hidden", "", 0},
        {R"(<row ht="15"/><row ht="500" customHeight="1"/><row ht="0" customHeight="true"/><row customHeight="1"/>)",
         "0: size 20; 1: size 546 custom; 2: size 0 custom", "", 0},
        {R"(<row ht=" 30 "/><row ht="15.3"/><row ht="-3" customHeight="1"/><row ht="nan" customHeight="1"/>)",
         "0: size 40; 1: size 20.4; 2: size 0 custom", "", 0},
        {R"(<row outlineLevel="9" collapsed="1"/><row outlineLevel="2"/>)", "0: outline 7 collapsed; 1: outline 2", "", 0},
        {R"(<row customFormat="1" s="7"/><row s="1"/><row customFormat="1" s="2"/><row customFormat="1"/>)",
         "0: style 0; 2: style 6", "", 0},
        // A plain row keeps the record an earlier row element stored for its index.
        {R"(<row r="2" hidden="1"/><row r="2"/><row r="2" outlineLevel="1"/>)", "1: outline 1", "", 0},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows(c.rows);
        EXPECT_EQ(show_rows(read.sheet), c.records) << c.rows;
        EXPECT_EQ(show_cells(read.sheet), c.cells) << c.rows;
        EXPECT_EQ(joined(read.warnings), c.dropped ? dropped(c.dropped) : "") << c.rows;
    }
}

// The first part fills a row with cells that have no reference, so their columns come from
// counting alone. The 16,385th falls one past column XFD and is the one dropped.
TEST(RowReader, CellPositionsAndStyles) {
    std::string full_row = "<row>";
    for (int i = 0; i < 16'385; ++i) full_row += "<c><v>1</v></c>";
    full_row += "</row>";
    const SheetRead wide = read_rows(full_row);
    EXPECT_EQ(wide.sheet.cells.len(), 16'384u);
    EXPECT_EQ(joined(wide.warnings), dropped(1));

    const struct {
        std::string_view rows;
        // A cell's own reference beats the row's number: C7 inside row 3 is stored at C7. The next
        // cell without a reference takes the following column but the enclosing row, hence D3. A
        // rejected reference such as A0, XFE1 or B2x does not move the column on, so the cell
        // after those three lands in A2. Outer spaces and dollar signs are accepted.
        std::string_view cells;
        int dropped;
    } cases[] = {
        {R"(<row r="3"><c r="C7"><v>1</v></c><c><v>2</v></c></row>)", "D3=2 C7=1", 0},
        {R"(<row r="2"><c r="A0"><v>1</v></c><c r="XFE1"><v>2</v></c><c r="B2x"><v>3</v></c><c><v>4</v></c></row>)",
         "A2=4", 3},
        {R"(<row><c r=" A1 "><v>1</v></c><c r="$B$1"><v>2</v></c></row>)", "A1=1 B1=2", 0},
        {R"(<row><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)", "XFD1=1", 1},
        // Out of order, repeated and blank: the last cell at a position wins, a blank one clears it.
        {R"(<row r="2"><c r="B2"><v>1</v></c><c r="A2"><v>2</v></c></row><row r="1"><c r="A1"><v>3</v></c></row>
            <row r="2"><c r="B2"><v>4</v></c><c r="A2"/></row>)",
         "A1=3 B2=4", 0},
        {R"(<row><c s="1"/><c s="2"><v>1</v></c><c s="3"><v>2</v></c><c s="x"><v>3</v></c></row>)", "A1=_:5 B1=1:6 C1=2 D1=3",
         0},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows(c.rows);
        // The style case goes through the format table: s="1" gives 5 and s="2" gives 6, while 3
        // and "x" fall back to 0. A cell with a style but no value is stored; one with neither is
        // not.
        EXPECT_EQ(show_cells(read.sheet), c.cells) << c.rows;
        EXPECT_EQ(joined(read.warnings), c.dropped ? dropped(c.dropped) : "") << c.rows;
    }
}

TEST(RowReader, ValuesByType) {
    const struct {
        // Booleans match exactly after trimming, so "True" reads as FALSE. Inline text comes from
        // the is element, and v is used only when is is absent. Text keeps its outer spaces and
        // has _x0041_ decoded to "A". An unknown type is read as a number.
        std::string_view cell;
        // An empty string here means that no cell is stored, which differs from A1='', a cell
        // holding empty text. The largest double rounded to 15 or 16 digits is slightly beyond the
        // range of a double, yet still reads as a number, while 1.8e308 is refused.
        std::string_view value;
        // A shared string index that is malformed, negative or too long for an integer leaves the
        // cell out silently. Only a readable index past the table, here 3, raises the warning.
        std::string_view warning;
    } cases[] = {
        {R"(<c t="b"><v>True</v></c>)", "A1=FALSE", ""},
        {R"(<c t="b"><v> 1 </v></c>)", "A1=TRUE", ""},
        {R"(<c t="b"><v>true</v></c>)", "A1=TRUE", ""},
        {R"(<c t="b"/>)", "", ""},
        {R"(<c t="s"><v>+2</v></c>)", "A1='two'", ""},
        {R"(<c t="s"><v>-1</v></c>)", "", ""},
        {R"(<c t="s"><v>+</v></c>)", "", ""},
        {R"(<c t="s"><v>99999999999999999999</v></c>)", "", ""},
        {R"(<c t="s"><v>3</v></c>)", "", "some cells refer to missing shared strings"},
        {R"(<c t="e"><v>#DIV/0!</v></c>)", "A1=#DIV/0!", ""},
        {R"(<c t="e"><v>oops</v></c>)", "A1=#VALUE!", ""},
        {R"(<c t="str"><v> a_x0041_ </v></c>)", "A1=' aA '", ""},
        {R"(<c t="str"><v></v></c>)", "A1=''", ""},
        {R"(<c t="inlineStr"><is><r><t>x</t></r><t>y</t></is><v>no</v></c>)", "A1='xy'", ""},
        {R"(<c t="inlineStr"><is/></c>)", "A1=''", ""},
        {R"(<c t="inlineStr"><v>_x0041_ </v></c>)", "A1='A '", ""},
        {R"(<c t="inlineStr"/>)", "", ""},
        {R"(<c><v> 4.5 </v></c>)", "A1=4.5", ""},
        {R"(<c t="n"><v>-0</v></c>)", "A1=0", ""},
        {R"(<c t="weird"><v>1e3</v></c>)", "A1=1000", ""},
        {R"(<c><v>  </v></c>)", "", ""},
        {R"(<c><v>abc</v></c>)", "", "some numeric cells could not be read"},
        {R"(<c><v>1e999</v></c>)", "", "some numeric cells could not be read"},
        {R"(<c><v>1.797693134862316e+308</v></c>)", "A1=1.79769313486232E+308", ""},
        {R"(<c><v>-1.79769313486232E308</v></c>)", "A1=-1.79769313486232E+308", ""},
        {R"(<c><v>1.8e308</v></c>)", "", "some numeric cells could not be read"},
        {R"(<c><v>nan</v></c>)", "", "some numeric cells could not be read"},
        {R"(<c t="d"><v>2024-01-01T12:00:00Z</v></c>)", "A1=45292.5", ""},
        {R"(<c t="d"><v>2024-01-01T12:00:00-05:00</v></c>)", "A1=45292.5", ""},
        {R"(<c t="d"><v> </v></c>)", "", ""},
        {R"(<c t="d"><v>2024-13-01</v></c>)", "", "some date cells could not be read"},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows("<row>" + std::string(c.cell) + "</row>");
        EXPECT_EQ(show_cells(read.sheet), c.value) << c.cell;
        EXPECT_EQ(joined(read.warnings), c.warning) << c.cell;
    }
}

// Each number text reads to the double strtod makes of it, negative zero aside.
TEST(RowReader, NumbersReadAsStrtodDoes) {
    // The list covers the largest double, the smallest subnormal, a value at the edge of the
    // normal range, more digits than a double can hold, and the spellings of sign, point and
    // exponent.
    for (const char* text : {"1.7976931348623157e+308", "1.7976931348623157E308", "4.9406564584124654e-324",
                             "5e-324", "2.2250738585072011e-308", "12345678901234567", "0.30000000000000004",
                             "-9.8765432109876543E-7", "1E+2", "1e2", "1E-2", "+3.5", ".5", "7."}) {
        const SheetRead read = read_rows("<row><c><v>" + std::string(text) + "</v></c></row>");
        const auto* cell = read.sheet.cells.get(0, 0);
        ASSERT_NE(cell, nullptr) << text;
        ASSERT_TRUE(cell->value.is_number()) << text;
        const double want = std::strtod(text, nullptr);
        // Comparing the bits allows no tolerance: a result one step away from strtod's fails.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cell->value.as_number()), std::bit_cast<std::uint64_t>(want)) << text;
        EXPECT_EQ(joined(read.warnings), "") << text;
    }
    const SheetRead zero = read_rows("<row><c><v>-0</v></c></row>");
    // -0 == 0 holds for doubles, so only the sign bit can show that the minus was dropped.
    EXPECT_FALSE(std::signbit(zero.sheet.cells.get(0, 0)->value.as_number()));
}

TEST(RowReader, IsoDateTimes) {
    using orlith_core::date::DateSystem;
    const struct {
        std::string_view text;
        // No value means the text must be refused. 28 February 1900 is 59 and 1 March is 61,
        // because the 1900 system counts a 29 February that year. A time alone gives a fraction of
        // a day: 06:00 is 0.25. Zone offsets are ignored, so +05:00 and -05:00 give the same
        // serial.
        std::optional<double> serial;
        // The 1904 system starts 1,462 days later: 2024-01-01 is 45,292 in one and 43,830 in the
        // other. A date before its start is refused.
        DateSystem system = DateSystem::D1900;
    } cases[] = {
        {"2024-01-01T12:00:00Z", 45'292.5},
        {"2024-01-01T12:00:00+05:00", 45'292.5},
        {"2024-01-01T12:00:00-05:00", 45'292.5},
        {"2024-01-01ZZ", 45'292},
        {"2024-01-01", 43'830, DateSystem::D1904},
        {"1900-02-28", 59},
        {"1900-03-01", 61},
        {"12:30", 12.5 / 24},
        {"T06:00", 0.25},
        {"T06:00:30.5", (6 * 3600 + 30.5) / 86'400},
        {"2023-02-30", 44'987},  // 2 March 2023
        {"+2024-+01-01-junk", 45'292},
        {"", 0},
        {"Z", 0},
        {"2024-13-01", std::nullopt},
        {"2024-00-01", std::nullopt},
        {"2024-01-32", std::nullopt},
        {"2024-01", std::nullopt},
        {"2024--01", std::nullopt},
        {"2024-01-01T24:00", std::nullopt},
        {"2024-01-01T12:60", std::nullopt},
        {"2024-01-01T12:00:61", std::nullopt},
        {"2024-01-01T12:", std::nullopt},
        {"2024-01-01T", std::nullopt},
        {"2024-01-01 12:00", std::nullopt},
        {"2024-01-01 T12:00", std::nullopt},
        {"T-06:00", std::nullopt},
        {"Tnan", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"1900-01-01", std::nullopt, DateSystem::D1904},
    };
    for (const auto& c : cases) {
        const auto serial = sheet_read::parse_iso_datetime(c.text, c.system);
        // Days are checked only against 31, so 30 February runs on into March, while day 32, month
        // 13 and hour 24 are refused. This must be an ASSERT, since both optionals are
        // dereferenced below.
        ASSERT_EQ(serial.has_value(), c.serial.has_value()) << c.text;
        if (serial) {
            EXPECT_DOUBLE_EQ(*serial, *c.serial) << c.text;
        }
    }
}

TEST(RowReader, ValueMetadataAndPictures) {
    const struct {
        std::string_view cells;
        // Unusable metadata does not cost the cell its value. A formula on a picture cell is
        // dropped, so A1 shows no braces in the last case.
        std::string_view stored;
        // Each kind of warning appears once per read: three cells with bad metadata give a single
        // entry.
        std::vector<std::string_view> warnings;
        std::size_t pictures;
    } cases[] = {
        {R"(<c vm="0"><v>1</v></c>)", "A1=1", {}, 0},
        {R"(<c vm="00"><v>1</v></c><c vm="+0"><v>2</v></c>)", "A1=1 B1=2", {BAD_METADATA}, 0},
        {R"(<c vm="2"><v>1</v></c><c vm="3"><v>2</v></c><c vm="x"><v>3</v></c>)", "A1=1 B1=2 C1=3", {BAD_METADATA}, 0},
        {R"(<c vm="1" s="1" t="e"><v>#VALUE!</v></c><c><v>2</v></c>)", "A1=#VALUE!:5 B1=2", {}, 1},
        {R"(<c vm="+1" t="e"><f>IMAGE("x")</f><v>#VALUE!</v></c>)", "A1=#VALUE!", {PICTURE_FORMULA}, 1},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows("<row>" + std::string(c.cells) + "</row>");
        EXPECT_EQ(show_cells(read.sheet), c.stored) << c.cells;
        EXPECT_EQ(read.warnings, std::vector<std::string>(c.warnings.begin(), c.warnings.end())) << c.cells;
        EXPECT_EQ(read.sheet.cell_pictures->size(), c.pictures) << c.cells;
    }
}

TEST(RowReader, Formulas) {
    const struct {
        std::string_view rows;
        // The leading "=" and the _xlfn. and _xlpm. prefixes are removed, a blank formula counts
        // as none, and one that does not parse, such as "1+", keeps its text. With cm 1 the array
        // formula stores no range and the cached values it spilled are discarded. An array with a
        // missing or unreadable ref covers just its own cell.
        std::string_view cells;
        std::string_view warning;
    } cases[] = {
        {R"(<row><c><f>=_xlfn.XLOOKUP(1,A2:A3,B2:B3)</f><v>3</v></c><c><f> </f><v>4</v></c></row>)",
         "A1=3{XLOOKUP(1,A2:A3,B2:B3)} B1=4", ""},
        {R"(<row><c><f>_xlfn.LET(_xlpm.x,1,_xlpm.x+1)</f></c></row>)", "A1=_{LET(x,1,x+1)}", ""},
        {R"(<row><c><f>1+</f><v>1</v></c></row>)", "A1=1{1+}", ""},
        // A legacy array formula: the cells it covers lose their cached values, keep their styles.
        {R"(<row r="1"><c r="A1"><f t="array" ref="A1:B2">{1,2;3,4}</f><v>1</v></c><c s="1"><v>2</v></c></row>
            <row r="2"><c s="2"><v>3</v></c><c><v>4</v></c><c><v>5</v></c></row>)",
         "A1=1{{1,2;3,4}}[A1:B2] B1=_:5 A2=_:6 C2=5", ""},
        {R"(<row r="1"><c r="A1" cm="1"><f t="array" ref="A1:B2">SEQUENCE(2,2)</f><v>1</v></c><c><v>2</v></c></row>
            <row r="2"><c><v>3</v></c><c><v>4</v></c></row>)",
         "A1=1{SEQUENCE(2,2)}", ""},
        {R"(<row><c><f t="array">ROW()</f><v>1</v></c><c><f t="array" ref="nonsense">ROW()</f><v>1</v></c></row>)",
         "A1=1{ROW()}[A1] B1=1{ROW()}[B1]", ""},
        // A cell that an array covers keeps a formula of its own.
        {R"(<row><c><f t="array" ref="A1:C1">1</f></c><c><f>2</f><v>2</v></c><c t="e"><f t="dataTable" ref="C1"/><v>#N/A</v></c></row>)",
         "A1=_{1}[A1:C1] B1=2{2}", "what-if data tables are not supported; kept their values"},
        {R"(<row r="1"><c r="C1"><f t="shared" si="0" ref="C1:C3">A1+$B$1</f><v>1</v></c></row>
            <row r="3"><c r="C3"><f t="shared" si="0"/><v>3</v></c></row>)",
         "C1=1{A1+$B$1} C3=3{A3+$B$1}", ""},
        {R"(<row r="3"><c r="C3"><f t="shared" si="4">A3*2</f></c></row><row r="1"><c r="D1"><f t="shared" si="4"/></c>
            <c r="A1"><f t="shared" si="4"/></c></row>)",
         "A1=_{#REF!*2} D1=_{B1*2} C3=_{A3*2}", ""},
        {R"(<row><c><f t="shared" si="1"/><v>7</v></c><c><f t="shared">A1</f><v>8</v></c></row>)", "A1=7 B1=8",
         "a shared formula refers to a missing master cell; kept the cached value"},
        {R"(<row><c><f t="shared" si="2">SUM(</f></c><c><f t="shared" si="2"/></c></row>)", "A1=_{SUM(} B1=_{SUM(}", ""},
        // A later master with the same index replaces the earlier one.
        {R"(<row><c><f t="shared" si="0">A9</f></c><c><f t="shared" si="0">B9+1</f></c><c><f t="shared" si="0"/></c></row>)",
         "A1=_{A9} B1=_{B9+1} C1=_{C9+1}", ""},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows(c.rows);
        // Shared formulas move by the distance from the master, in either direction. From C3, A3*2
        // becomes B1*2 at D1 (two rows up, one column right); at A1 the column would fall left of
        // the grid, which gives #REF!.
        EXPECT_EQ(show_cells(read.sheet), c.cells) << c.rows;
        EXPECT_EQ(joined(read.warnings), c.warning) << c.rows;
    }
}

// A group's dependents hold its master's parsed tree, moved to their cells, unless
// moved it would read otherwise; a formula that reads the same anywhere is held whole.
TEST(RowReader, SharedFormulaDependentsHoldTheMastersTree) {
    const struct {
        std::string_view master;
        std::string_view dependent;  // the text read at C4
        // Whether both cells must hold the very same tree object. C4 is three rows below C1, so A1
        // reads as A4. A formula using a name, or one passing a reference to ROW, gets a tree of
        // its own.
        bool shares;
    } cases[] = {
        {"A1+$B$1", "A4+$B$1", true},
        {"SUM(A1:B1)*2", "SUM(A4:B4)*2", true},
        {"Rate*A1", "Rate*A4", false},
        // Without a relative reference the dependents hold the master's formula itself.
        {"INDIRECT(\"A1\")", "INDIRECT(\"A1\")", true},
        {"INDIRECT(\"A\"&ROW(A1))", "INDIRECT(\"A\"&ROW(A4))", false},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows(R"(<row r="1"><c r="C1"><f t="shared" si="0" ref="C1:C4">)" +
                                         std::string(c.master) +
                                         R"(</f></c></row><row r="4"><c r="C4"><f t="shared" si="0"/></c></row>)");
        const auto* master = read.sheet.cells.get(0, 2);
        const auto* dependent = read.sheet.cells.get(3, 2);
        ASSERT_TRUE(master && master->formula && dependent && dependent->formula) << c.master;
        EXPECT_EQ(dependent->formula.text(), c.dependent);
        ASSERT_TRUE(master->formula.tree() && dependent->formula.tree()) << c.master;
        EXPECT_EQ(dependent->formula.tree()->ptr_eq(*master->formula.tree()), c.shares) << c.master;
        // The tree may belong to the master, so writing the formula out has to apply the
        // dependent's shift; otherwise C4 would be written with C1's references.
        EXPECT_EQ(fmla::to_file(dependent->formula.formula()), c.dependent) << c.master;
    }
}

// Equal formulas written one by one hold one formula; an array formula keeps its own range.
TEST(RowReader, EqualFormulasShareOneHandle) {
    const struct {
        // An empty c element uses up column B without storing a cell, so the third element is
        // always C1.
        std::string_view cells;  // row 1, from A1
        // Sharing goes by the written text: A2+1 in A1 and in C1 names the same cell, so one
        // handle serves both. Text that does not parse is shared too.
        bool shares;             // A1 and C1
        std::string_view stored;
    } cases[] = {
        {"<c><f>1+1</f></c><c><f>2+1</f></c><c><f>1+1</f></c>", true, "A1=_{1+1} B1=_{2+1} C1=_{1+1}"},
        {"<c><f>A2+1</f></c><c/><c><f>A2+1</f></c>", true, "A1=_{A2+1} C1=_{A2+1}"},
        {"<c><f>SUM(</f></c><c/><c><f>SUM(</f></c>", true, "A1=_{SUM(} C1=_{SUM(}"},
        {R"(<c><f t="array" ref="A1:B1">{1,2}</f></c><c/><c><f>{1,2}</f></c>)", false,
         "A1=_{{1,2}}[A1:B1] C1=_{{1,2}}"},
    };
    for (const auto& c : cases) {
        const SheetRead read = read_rows("<row>" + std::string(c.cells) + "</row>");
        EXPECT_EQ(show_cells(read.sheet), c.stored) << c.cells;
        const auto* a1 = read.sheet.cells.get(0, 0);
        const auto* c1 = read.sheet.cells.get(0, 2);
        ASSERT_TRUE(a1 && a1->formula && c1 && c1->formula) << c.cells;
        EXPECT_EQ(a1->formula.ptr_eq(c1->formula), c.shares) << c.cells;
    }
}

// Formulas filled down a column but written cell by cell hold the block of the first
// of their run, each with its own shift, and read as written; a formula reading
// through a name keeps a block of its own.
TEST(RowReader, FormulasFilledDownOneByOneShareTheFirstsBlock) {
    std::string rows;
    // The null leaves row 3 without a cell, to show that a gap does not end a run: A4 still holds
    // A1's block. The change from *2 to *3 at row 5 starts a new one.
    const char* texts[] = {"B1*2", "B2*2", nullptr, "B4*2", "B5*3", "B6*3", "Rate*B7", "Rate*B8"};
    for (std::uint32_t r = 0; r < std::size(texts); ++r) {
        if (texts[r]) rows += "<row r=\"" + std::to_string(r + 1) + "\"><c><f>" + texts[r] + "</f></c></row>";
    }
    const SheetRead read = read_rows(rows);
    EXPECT_EQ(show_cells(read.sheet),
              "A1=_{B1*2} A2=_{B2*2} A4=_{B4*2} A5=_{B5*3} A6=_{B6*3} A7=_{Rate*B7} A8=_{Rate*B8}");
    const struct {
        std::uint32_t row;
        std::optional<std::uint32_t> first;  // the row whose block it holds
    } cases[] = {{0, std::nullopt}, {1, 0}, {3, 0}, {4, std::nullopt}, {5, 4}, {6, std::nullopt}, {7, std::nullopt}};
    for (const auto& c : cases) {
        const auto& formula = read.sheet.cells.get(c.row, 0)->formula;
        // stored() is null exactly for a formula that borrows another cell's block, so rows
        // expected to have their own must return non-null.
        EXPECT_EQ(formula.stored() == nullptr, c.first.has_value()) << c.row;
        if (c.first) {
            EXPECT_TRUE(formula.tree()->ptr_eq(*read.sheet.cells.get(*c.first, 0)->formula.tree())) << c.row;
        }
    }
}

// Overlapping and nested ranges against the plain rule: covered when inside a range
// recorded earlier, unless it is that range's top-left cell.
TEST(RowReader, ArrayCoverageMatchesTheRule) {
    // The fixed seed repeats the same sheets on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    auto below = [&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random); };
    for (int round = 0; round < 20; ++round) {
        std::vector<orlith_core::addr::RangeRef> ranges;
        std::string rows;
        std::string expected;
        for (std::uint32_t row = 0; row < 12; ++row) {
            rows += "<row>";
            for (std::uint32_t col = 0; col < 12; ++col) {
                // Cells are generated row by row, as the reader meets them, so the list holds just
                // the ranges recorded before this cell.
                const bool covered = std::ranges::any_of(ranges, [&](const auto& r) {
                    return r.start != CellRef{row, col} && row >= r.start.row && row <= r.end.row &&
                           col >= r.start.col && col <= r.end.col;
                });
                const CellRef at{row, col};
                if (below(6) == 0) {
                    // Ranges span one to four rows and columns and may reach beyond the 12 by 12
                    // block, which makes overlaps and nesting common.
                    const orlith_core::addr::RangeRef range{at, {row + below(4), col + below(4)}};
                    rows += R"(<c><f t="array" ref=")" + range.a1() + R"(">1</f><v>1</v></c>)";
                    // A range of one cell covers nothing besides its own top-left cell, so it is
                    // not recorded.
                    if (range.start != range.end) ranges.push_back(range);
                    // An array formula inside an earlier range keeps its formula and its value, so
                    // it is expected whether covered or not.
                    expected += " " + at.a1() + "=1{1}[" + range.a1() + "]";
                } else {
                    rows += "<c><v>1</v></c>";
                    // A covered plain cell loses its value and has no style or formula to keep it,
                    // so it is absent from the sheet.
                    if (!covered) expected += " " + at.a1() + "=1";
                }
            }
            rows += "</row>";
        }
        // Each expected entry starts with a space, so one is put before the actual text as well.
        EXPECT_EQ(" " + show_cells(read_rows(rows).sheet), expected) << rows;
    }
}

TEST(RowReader, WarningsAreHeldUntilThePartHasBeenRead) {
    // The empty second argument leaves out the closing sheetData tag, and the rows break off
    // inside an attribute. The read still succeeds: the two bad numbers share one warning, and the
    // damage is reported last.
    const SheetRead damaged = read_rows(R"(<row><c><v>x</v></c><c t="s"><v>9</v></c><c><v>y</v></c></row><row><c r=")", "");
    ASSERT_EQ(damaged.warnings.size(), 3u) << joined(damaged.warnings);
    EXPECT_EQ(damaged.warnings[0], "some numeric cells could not be read");
    EXPECT_EQ(damaged.warnings[1], "some cells refer to missing shared strings");
    EXPECT_TRUE(damaged.warnings[2].starts_with("sheet \"S\" is damaged")) << damaged.warnings[2];

    // A read error discards the sheet and the warnings its rows raised.
    const auto bad_crc =
        forge_zip({{.name = "s.xml", .data = "<worksheet><sheetData><row><c><v>x</v></c></row></sheetData>", .crc = 1}});
    // Opening succeeds even though the stored checksum, 1, does not match the data; the error
    // comes only when the part is read.
    auto package = package::Package::open(bad_crc);
    ASSERT_TRUE(package);
    read::Ctx ctx(std::move(*package));
    EXPECT_FALSE(sheet_read::read_sheet(ctx, "s.xml", "S"));
    // The value "x" would have raised the number warning, so an empty report shows that it was
    // held back and discarded with the sheet.
    EXPECT_TRUE(ctx.report.warnings().empty());
}

// The same rows read from a small part and from one whose 1 MiB read chunks end at
// every few bytes of them give the same sheet and warnings.
TEST(RowReader, ChunkEndsInsideRowsChangeNothing) {
    // The first body has text that a chunk end could split badly, such as &amp; and _x0041_. The
    // second has a shared formula and an array range whose state must last into the next row.
    const std::string_view bodies[] = {
        R"(<row r="2" ht="30" customHeight="1"><c r="A2" s="1"><v>1.25</v></c><c t="inlineStr"><is><t>a&amp;b</t></is></c>)"
        R"(<c t="s"><v>1</v></c><c t="b"><v>1</v></c></row><row><c><v>x</v></c><c t="str"><v>_x0041_</v></c></row>)",
        R"(<row><c><f t="shared" si="0">A2*2</f><v>2</v></c><c><f t="array" ref="B1:C2">{1,2;3,4}</f><v>1</v></c>)"
        R"(<c><v>9</v></c></row><row><c><f t="shared" si="0"/><v>4</v></c><c><v>7</v></c><c t="d"><v>2024-01-01</v></c></row>)",
    };
    constexpr std::size_t CHUNK = 1 << 20;
    for (const std::string_view body : bodies) {
        const SheetRead small = read_rows(body);
        // Without this, two empty sheets would compare equal and prove nothing.
        ASSERT_FALSE(show_cells(small.sheet).empty());
        // end is how many bytes of the rows fall into the first chunk; 0 puts the boundary just
        // before them.
        for (std::size_t end = 0; end < body.size(); end += 7) {
            // "<worksheet><sheetData>" and the comment's marks come before the rows.
            const std::size_t before = 22 + 7;
            // The two opening tags take 11 bytes each and the comment marks 4 and 3. For end = 7
            // the padding is 1,048,540 spaces, so the rows start at byte 1,048,569 and the first
            // chunk ends 7 bytes into them.
            const std::string pad = "<!--" + std::string(CHUNK - before - end, ' ') + "-->";
            const SheetRead padded = read_rows(pad + std::string(body));
            EXPECT_EQ(show_cells(padded.sheet), show_cells(small.sheet)) << end;
            EXPECT_EQ(show_rows(padded.sheet), show_rows(small.sheet)) << end;
            EXPECT_EQ(padded.warnings, small.warnings) << end;
        }
    }
}
