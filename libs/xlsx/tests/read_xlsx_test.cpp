/*
 * Builds small spreadsheet packages in memory, imports them and checks the error, the warnings or
 * the workbook that comes out. The helpers assemble XML text, relationships and parts into zip
 * bytes, which go to read_xlsx directly where a failure, a limit or a cell budget matters, and
 * mostly through imported where a workbook is expected. Expected values are mostly written as
 * strings, so the wording of errors and warnings is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "zip_fixtures.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/read/read_xlsx.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::workbook::Workbook;

namespace {

const std::string SHEET = worksheet("");

// The sheetId is the same for each sheet, so only r:id ties a sheet to its part. The text goes in
// unescaped, and extra has to start with a space to stay apart from the attribute before it.
std::string sheet_el(std::string_view name, std::string_view id, std::string_view extra = "") {
    return "<sheet name=\"" + std::string(name) + "\" sheetId=\"1\" r:id=\"" + std::string(id) + "\"" +
           std::string(extra) + "/>";
}

// One worksheet "S" at xl/worksheets/s.xml, with the extra body, relationships and parts.
std::vector<std::uint8_t> one_sheet(std::string_view body, std::vector<std::string> more_rels = {},
                                    std::vector<Part> extra = {}) {
    // The sheet's own relationship and part are added after the caller's. The body lands behind
    // the sheets element, inside the workbook XML, which is where the tests put calcPr, workbookPr
    // and workbookProtection.
    more_rels.push_back(rel("rS", "worksheet", "worksheets/s.xml"));
    extra.emplace_back("xl/worksheets/s.xml", SHEET);
    return book("<sheets>" + sheet_el("S", "rS") + "</sheets>" + std::string(body), more_rels, extra);
}

// Success gives the word "read", so one string comparison covers both outcomes and a wrong success
// shows up as plain text.
std::string error_of(const std::vector<std::uint8_t>& bytes, const package::Limits& limits = {}) {
    const auto read = read::read_xlsx(bytes, limits);
    return read ? "read" : read.error().display();
}

std::vector<std::string> sheet_names(const Workbook& book) {
    std::vector<std::string> out;
    for (const auto& sheet : book.sheets) out.push_back(sheet->name);
    return out;
}

// Compares the whole warning. Warnings that carry the XML parser's own detail are matched by their
// start or end instead.
bool has(const std::vector<std::string>& warnings, std::string_view warning) {
    return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

}  // namespace

// Only the start of each message is compared, because the invalid XML case ends in parser detail.
// The root element is reported without its namespace prefix, so x:worksheet appears as
// <worksheet>.
TEST(ReadXlsx, FailuresThatEndTheImport) {
    const struct {
        std::string_view name;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {"not a zip", {'P', 'K', 1, 2}, "the file is not a valid zip package"},
        {"OpenDocument", package_of({{"content.xml", "<office:document-content/>"}}),
         "the file is not a valid spreadsheet: this is an OpenDocument file, not XLSX"},
        {"nothing", package_of({{"a.xml", "<a/>"}}), "the file is not a valid spreadsheet: no workbook part"},
        {"worksheet root", package_of({{"xl/workbook.xml", "<x:worksheet xmlns:x=\"urn:x\"/>"}}),
         "the file is not a valid spreadsheet: unexpected root element <worksheet> in workbook part"},
        {"workbook not XML", package_of({{"xl/workbook.xml", "<workbook"}}),
         "the file contains invalid XML: xl/workbook.xml: "},
        // Malformed and failing its integrity check: the archive error wins.
        {"shared strings damaged in the archive",
         forge_zip({
             {.name = "xl/workbook.xml", .data = "<workbook/>"},
             {.name = "xl/_rels/workbook.xml.rels", .data = rels({rel("r1", "sharedStrings", "sst.xml")})},
             {.name = "xl/sst.xml", .data = "<sst><si><t", .crc = 1},
         }),
         "the file is not a valid zip package: xl/sst.xml"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(error_of(c.bytes).starts_with(c.expected)) << c.name << ": " << error_of(c.bytes);
    }
}

TEST(ReadXlsx, TooLargeEndsTheImportOnlyForRequiredParts) {
    const std::string big = "<a>" + std::string(3000, ' ') + "</a>";
    // The big part is 3,007 bytes, 3,000 spaces and 7 characters of tags, so it passes the limit
    // of 1,000 while the small fixture parts are meant to stay under it.
    const package::Limits limits{.part = 1000};
    const struct {
        std::string_view kind;
        std::string_view target;
        bool ends;
    } cases[] = {
        {"styles", "styles.xml", true},
        {"theme", "theme/theme1.xml", true},
        {"FeaturePropertyBag", "featurePropertyBag/featurePropertyBag.xml", true},
        {"sharedStrings", "sharedStrings.xml", true},
        {"vbaProject", "vbaProject.bin", true},
        {"person", "persons/person.xml", false},
    };
    for (const auto& c : cases) {
        const auto bytes = one_sheet("", {rel("rX", c.kind, c.target)}, {{"xl/" + std::string(c.target), big}});
        const auto read = read::read_xlsx(bytes, limits);
        // The kind of error is compared as well, so another failure cannot pass for a size
        // failure. For the person part the check only says that the import did not end as too
        // large.
        EXPECT_EQ(!read && read.error().kind == IoError::Kind::TooLarge, c.ends) << c.kind;
    }

    // The book is built by hand here because one_sheet would put its own small worksheet at the
    // same path.
    const auto big_sheet = book("<sheets>" + sheet_el("S", "rS") + "</sheets>",
                                {rel("rS", "worksheet", "worksheets/s.xml")}, {{"xl/worksheets/s.xml", big}});
    EXPECT_TRUE(error_of(big_sheet, limits).starts_with("the file is too large: ")) << error_of(big_sheet, limits);

    // Both property parts are over the limit, yet the import has to succeed: document properties
    // are not worth losing the workbook for.
    const auto big_props = package_of({
        {"_rels/.rels", rels({rel("r1", "officeDocument", "xl/workbook.xml"), rel("r2", "core-properties", "core.xml"),
                              rel("r3", "extended-properties", "app.xml")})},
        {"xl/workbook.xml", "<workbook/>"},
        {"core.xml", big},
        {"app.xml", big},
    });
    EXPECT_EQ(error_of(big_props, limits), "read");
}

// One element past the limit is enough. The elements have no name and no relationship, so the
// count covers what is listed, not the sheets that could be loaded.
TEST(ReadXlsx, MoreThan65536SheetElementsAreTooLarge) {
    std::string sheets = "<sheets>";
    for (int i = 0; i < 65'537; ++i) sheets += "<sheet/>";
    sheets += "</sheets>";
    EXPECT_EQ(error_of(book(sheets, {})), "the file is too large: 65537 sheets");
}

// The package relationship names book/main.xml, which is not in the package, so the reader has to
// turn to xl/workbook.xml. The sheet is found only if the relationships are then taken from beside
// that part and not from beside the missing one.
TEST(ReadXlsx, MissingOfficeDocumentTargetFallsBackToTheDefaultWorkbookPart) {
    const auto bytes = package_of({
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "book/main.xml")})},
        {"xl/workbook.xml", "<workbook><sheets>" + sheet_el("Fallback", "rS") + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels({rel("rS", "worksheet", "worksheets/s.xml")})},
        {"xl/worksheets/s.xml", SHEET},
    });
    const auto read = imported(bytes);
    EXPECT_EQ(sheet_names(read.workbook), std::vector<std::string>{"Fallback"});
    EXPECT_FALSE(has(read.report.warnings(), "the workbook has no worksheets; added an empty sheet"));
}

// Each case lists warnings that must appear and warnings that must not. The absent ones keep near
// causes apart: a styles relationship whose part is missing or damaged is not the same as having
// no styles relationship. An unreadable sheet likewise gets its own warning and does not count as
// a workbook without worksheets.
TEST(ReadXlsx, Warnings) {
    const struct {
        std::string_view name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"styles part missing", one_sheet("", {rel("rX", "styles", "styles.xml")}),
         {"missing part xl/styles.xml"}, {"no styles part"}},
        {"no styles relationship", one_sheet(""), {"no styles part"}, {}},
        {"styles part damaged", one_sheet("", {rel("rX", "styles", "styles.xml")}, {{"xl/styles.xml", "<"}}),
         {}, {"no styles part"}},
        {"shared strings missing", one_sheet("", {rel("rX", "sharedStrings", "sst.xml")}),
         {"missing part xl/sst.xml"}, {}},
        {"sheet part missing", book("<sheets>" + sheet_el("Gone", "rS") + "</sheets>",
                                    {rel("rS", "worksheet", "worksheets/none.xml")}),
         {"sheet \"Gone\" could not be read: the file is not a valid spreadsheet: missing part xl/worksheets/none.xml"},
         {"the workbook has no worksheets; added an empty sheet"}},
        {"no sheets", book("", {}), {"the workbook has no worksheets; added an empty sheet"}, {}},
        {"sheet without a part", book("<sheets><sheet name=\"A\"/>" + sheet_el("B", "rZ") + "</sheets>", {}),
         {"sheet \"A\" has no part; skipped", "sheet \"B\" has no part; skipped"}, {}},
        {"dialog sheet", book("<sheets>" + sheet_el("D", "rD") + "</sheets>", {rel("rD", "dialogsheet", "d.xml")}),
         {"sheet \"D\" is a dialogsheet and was skipped"}, {}},
        {"macros", one_sheet("", {rel("rV", "vbaProject", "vbaProject.bin")}, {{"xl/vbaProject.bin", "VBA"}}),
         {"macros (VBA project) were kept but not executed"}, {}},
        {"macros missing", one_sheet("", {rel("rV", "vbaProject", "vbaProject.bin")}),
         {"macros (VBA project) reference a missing part and were dropped"}, {}},
    };
    for (const auto& c : cases) {
        const auto read = imported(c.bytes);
        for (const auto& w : c.present) EXPECT_TRUE(has(read.report.warnings(), w)) << c.name << ": " << w;
        for (const auto& w : c.absent) EXPECT_FALSE(has(read.report.warnings(), w)) << c.name << ": " << w;
    }
}

// Items s0 to s9 are complete and the eleventh breaks off inside its tag, so ten are kept. Keeping
// them matters because cells refer to shared strings by index, and those before the break still
// resolve.
TEST(ReadXlsx, DamagedSharedStringsKeepTheItemsBeforeTheBreak) {
    std::string ten = "<sst>";
    for (int i = 0; i < 10; ++i) ten += "<si><t>s" + std::to_string(i) + "</t></si>";
    ten += "<si><t";
    const auto bytes = one_sheet("", {rel("rX", "sharedStrings", "sst.xml")}, {{"xl/sst.xml", ten}});
    const auto read = imported(bytes);
    const auto& warnings = read.report.warnings();
    // The middle of the warning is the XML parser's detail, so only the text before and after it
    // is fixed.
    const auto found = std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.starts_with("shared strings are damaged (the file contains invalid XML: ") &&
               w.ends_with("); kept 10 strings");
    });
    EXPECT_NE(found, warnings.end());
}

namespace {

std::string show_calc(const orlith_model::workbook::CalcSettings& calc) {
    // std::to_string writes six decimals, so 0.001 becomes "0.001000" and its first five
    // characters are "0.001". A value of 10 or more would lose a decimal in this form.
    std::string change = std::to_string(calc.max_change);
    return "mode " + std::to_string(int(calc.mode)) + (calc.iterative ? " iterative" : "") + " count " +
           std::to_string(calc.max_iterations) + " change " + change.substr(0, 5) +
           (calc.precision_as_displayed ? " as displayed" : "");
}

}  // namespace

// A count of 0 is raised to 1 and 100000 is lowered to 32767, but a negative count falls back to
// the default of 100. A negative change loses its sign, so -0.01 gives 0.010, and one that is no
// number gives 0.001. The mode is matched with its case: "Manual" leaves the mode at 0, where
// "manual" gives 2. A fullPrecision of "no" is not read as false.
TEST(ReadXlsx, CalculationSettings) {
    const struct {
        std::string_view calc;
        std::string expected;
    } cases[] = {
        {"", "mode 0 count 100 change 0.001"},
        {R"(<calcPr iterateCount="0"/>)", "mode 0 count 1 change 0.001"},
        {R"(<calcPr iterateCount="100000" iterate="1"/>)", "mode 0 iterative count 32767 change 0.001"},
        {R"(<calcPr iterateCount="-5" iterateDelta="-0.01"/>)", "mode 0 count 100 change 0.010"},
        {R"(<calcPr iterateDelta="much"/>)", "mode 0 count 100 change 0.001"},
        {R"(<calcPr fullPrecision="0" calcMode="manual"/>)", "mode 2 count 100 change 0.001 as displayed"},
        {R"(<calcPr fullPrecision="no" calcMode="autoNoTable"/>)", "mode 1 count 100 change 0.001"},
        {R"(<calcPr calcMode="Manual"/>)", "mode 0 count 100 change 0.001"},
    };
    for (const auto& c : cases) EXPECT_EQ(show_calc(imported(one_sheet(c.calc)).workbook.calc), c.expected) << c.calc;
}

// "yes" is not accepted as true, so the date system stays at 1900.
TEST(ReadXlsx, DateSystemAndStructureProtection) {
    EXPECT_EQ(imported(one_sheet(R"(<workbookPr date1904="1"/>)")).workbook.date_system,
              orlith_core::date::DateSystem::D1904);
    EXPECT_EQ(imported(one_sheet(R"(<workbookPr date1904="yes"/>)")).workbook.date_system,
              orlith_core::date::DateSystem::D1900);

    using orlith_model::password::PasswordHash;
    // The old four-digit password is read as hexadecimal, so "C0DE" becomes 0xC0DE. A SHA-512 hash
    // locks the structure without giving a password, and a password is dropped when the structure
    // is not locked.
    const struct {
        std::string_view el;
        bool locked;
        std::optional<PasswordHash> password;
    } cases[] = {
        {R"(<workbookProtection lockStructure="1" workbookPassword="C0DE"/>)", true, PasswordHash(std::uint16_t(0xC0DE))},
        {R"(<workbookProtection lockStructure="1" algorithmName="SHA-512" hashValue="h"/>)", true, std::nullopt},
        {R"(<workbookProtection lockStructure="0" workbookPassword="C0DE"/>)", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const Workbook book = imported(one_sheet(c.el)).workbook;
        EXPECT_EQ(book.protected_structure, c.locked) << c.el;
        EXPECT_EQ(book.structure_password, c.password) << c.el;
    }
}

TEST(ReadXlsx, SheetsNamesAndVisibility) {
    // The file lists four sheets: a worksheet at 0, a chart sheet at 1 and worksheets at 2 and 3,
    // where r3 serves two of them. Skipping the chart moves file positions 2 and 3 to book
    // positions 1 and 2, and each localSheetId and the active tab have to follow that move.
    const auto bytes = book(
        "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>" + sheet_el("Data", "r1") +
            sheet_el("Chart", "r2") + sheet_el("data", "r3", " state=\"veryHidden\"") +
            sheet_el("", "r3", " state=\"hidden\"") + "</sheets><definedNames>"
            R"(<definedName name="Local" localSheetId="2">Sheet1!$A$1</definedName>)"
            R"(<definedName name="OnChart" localSheetId="1">1</definedName>)"
            R"(<definedName name="Far" localSheetId="9">1</definedName>)"
            R"(<definedName name="Odd" localSheetId="x" hidden="1" comment="c"> Data!$B$2 </definedName>)"
            R"(<definedName name="_xlnm._FilterDatabase" localSheetId="0">Data!$A$1:$B$2</definedName>)"
            R"(<definedName name="_xlnm.Criteria" localSheetId="0">Data!$A$1</definedName>)"
            R"(<definedName name="_xlnm.Print_Area" localSheetId="0">'Data'!$A$1:$D$20,'Data'!$F$1:$G$5</definedName>)"
            R"(<definedName name="_xlnm.Print_Titles" localSheetId="2">data!$1:$2,data!$A:$B</definedName>)"
            R"(<definedName name="_xlnm.print_area">Data!$A$1</definedName>)"
            R"(<definedName>nameless</definedName>)"
            "</definedNames>",
        {rel("r1", "worksheet", "worksheets/s.xml"), rel("r2", "chartsheet", "chartsheets/c.xml"),
         rel("r3", "worksheet", "worksheets/s.xml")},
        {{"xl/worksheets/s.xml", SHEET}});
    const Workbook book = imported(bytes).workbook;
    // The unnamed sheet becomes "Sheet4" from its place in the file, 3 plus one, and not from its
    // place among the sheets kept. "data" clashes with "Data" and takes that spelling with a
    // number.
    EXPECT_EQ(sheet_names(book), (std::vector<std::string>{"Data", "Data (2)", "Sheet4"}));
    using orlith_model::sheet::Visibility;
    EXPECT_EQ(book.sheets[0]->visibility, Visibility::Visible);
    EXPECT_EQ(book.sheets[1]->visibility, Visibility::VeryHidden);
    EXPECT_EQ(book.sheets[2]->visibility, Visibility::Hidden);
    // The active tab points at the skipped chart sheet, so the first sheet is used.
    EXPECT_EQ(book.active_sheet, 0u);

    // Scope is printed as the position in the book, with "book" for a name without a sheet, so a
    // scope that was not remapped shows up in the text.
    std::vector<std::string> names;
    for (const auto& n : book.names) {
        names.push_back(n.name + " " + (n.scope ? std::to_string(*n.scope) : "book") + " " + n.formula +
                        (n.hidden ? " hidden" : "") + (n.comment.empty() ? "" : " [" + n.comment + "]"));
    }
    // Local moves from sheet 2 to 1. OnChart and Far are dropped because their sheets do not exist
    // in the book, but the unreadable id on Odd makes it a workbook name, with its formula
    // trimmed. The filter database, the nameless entry and the print names do not stay in this
    // list.
    EXPECT_EQ(names, (std::vector<std::string>{"Local 1 Sheet1!$A$1", "Odd book Data!$B$2 hidden [c]",
                                               "_xlnm.Criteria 0 Data!$A$1"}));

    // The print area is read through on the next line, so the test must stop here if there is
    // none. It sits on the sheet and keeps the first of its two ranges.
    ASSERT_TRUE(book.sheets[0]->print.print_area);
    EXPECT_EQ(book.sheets[0]->print.print_area->a1(), "A1:D20");
    // The titles were given for file sheet 2, which is book sheet 1. Rows $1:$2 and columns $A:$B
    // both become the zero-based pair 0 and 1.
    EXPECT_EQ(book.sheets[1]->print.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    EXPECT_EQ(book.sheets[1]->print.title_cols, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
}

// The chart sheet in the middle leaves A at 0 and B at 1, so tab 2 gives 1. A tab on the chart,
// past the end or not a number gives 0.
TEST(ReadXlsx, ActiveTabThroughThePositionMap) {
    const struct {
        std::string_view tab;
        std::uint64_t expected;
    } cases[] = {{"0", 0}, {"1", 0}, {"2", 1}, {"3", 0}, {"x", 0}};
    for (const auto& c : cases) {
        const auto bytes = book("<bookViews><workbookView activeTab=\"" + std::string(c.tab) + "\"/></bookViews><sheets>" +
                                    sheet_el("A", "r1") + sheet_el("C", "r2") + sheet_el("B", "r1") + "</sheets>",
                                {rel("r1", "worksheet", "worksheets/s.xml"), rel("r2", "chartsheet", "c.xml")},
                                {{"xl/worksheets/s.xml", SHEET}});
        EXPECT_EQ(imported(bytes).workbook.active_sheet, c.expected) << c.tab;
    }
}

// The blanks around the title, after the company and at the end of the description must survive.
// Company comes from the extended properties and the other values from the core ones. The whole
// struct is compared, so a value put in the wrong field fails too.
TEST(ReadXlsx, DocumentPropertiesAreTakenUntrimmed) {
    const auto bytes = package_of({
        {"_rels/.rels", rels({rel("r1", "officeDocument", "xl/workbook.xml"), rel("r2", "core-properties", "docProps/core.xml"),
                              rel("r3", "extended-properties", "docProps/app.xml")})},
        {"xl/workbook.xml", "<workbook/>"},
        {"docProps/core.xml", "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title> T </dc:title>"
                              "<dc:subject>S</dc:subject><dc:creator>A</dc:creator><cp:keywords>K</cp:keywords>"
                              "<dc:description>D\n</dc:description></cp:coreProperties>"},
        {"docProps/app.xml", "<Properties><Company>C </Company></Properties>"},
    });
    const auto& props = imported(bytes).workbook.props;
    EXPECT_EQ(props, (orlith_model::workbook::DocProps{
                         .title = " T ", .subject = "S", .author = "A", .company = "C ", .keywords = "K",
                         .description = "D\n"}));
}

TEST(ReadXlsx, StylesThemeAndPersons) {
    const auto bytes = one_sheet("", {rel("rS", "styles", "styles.xml"), rel("rT", "theme", "theme/theme1.xml")},
                                 {{"xl/styles.xml",
                                   R"(<styleSheet><fonts count="2"><font><sz val="10"/><name val="Arial"/></font>
                                   <font><b/><sz val="10"/><name val="Arial"/></font></fonts>
                                   <fills count="1"><fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/></patternFill></fill></fills>
                                   <cellXfs count="3"><xf fontId="0" fillId="0" applyFill="1"/><xf fontId="1"/><xf fontId="1"/></cellXfs>
                                   </styleSheet>)"},
                                  {"xl/theme/theme1.xml", R"(<a:theme xmlns:a="urn:a" name="Mine"/>)"}});
    const Workbook book = imported(bytes).workbook;
    // Three cell formats give two styles because the second and third are equal and share one
    // entry. The size is asserted since the entries are read by index below.
    ASSERT_EQ(book.styles.size(), 2u);
    EXPECT_EQ(book.styles.get(0).font.name.view(), "Arial");
    // Fill 0 in the file is solid red and the format asks for it to be applied, yet the style has
    // the default fill: index 0 does not take its fill from the file here.
    EXPECT_EQ(book.styles.get(0).fill, orlith_model::style::default_style().fill);
    EXPECT_TRUE(book.styles.get(1).font.bold);
    EXPECT_EQ(std::string_view(book.theme.name), "Mine");
}

// Damaged styles cost only the formatting: the import goes on with the default style as the single
// entry, and the warning names both the part and the error.
TEST(ReadXlsx, DamagedOptionalPartIsSkippedWithItsError) {
    const auto read = imported(one_sheet("", {rel("rX", "styles", "styles.xml")}, {{"xl/styles.xml", "<a"}}));
    const auto& warnings = read.report.warnings();
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.starts_with("skipped xl/styles.xml: the file contains invalid XML: xl/styles.xml: ");
    })) << ::testing::PrintToString(warnings);
    EXPECT_EQ(read.workbook.styles.size(), 1u);
    EXPECT_EQ(read.workbook.styles.get(0), orlith_model::style::default_style());
}

TEST(ReadContext, ObjectIdsStopAtTheLargest) {
    // The context takes over an opened package, so any valid zip will do; its content plays no
    // part in the ids.
    auto package = package::Package::open(package_of({{"a.xml", "<a/>"}}));
    ASSERT_TRUE(package);
    read::Ctx ctx(std::move(*package));
    EXPECT_EQ(ctx.take_id(), 1u);
    // Jumps to just below the largest 32-bit value. The counter stops at 4,294,967,295 and gives
    // it again instead of wrapping to 0, so ids are unique only until that point is reached.
    ctx.next_id = 4'294'967'294u;
    EXPECT_EQ(ctx.take_id(), 4'294'967'294u);
    EXPECT_EQ(ctx.take_id(), 4'294'967'295u);
    EXPECT_EQ(ctx.take_id(), 4'294'967'295u);
}

namespace {

// One sheet "S" whose sheetData holds the rows.
std::vector<std::uint8_t> sheet_of_rows(const std::string& rows) {
    return book("<sheets>" + sheet_el("S", "rS") + "</sheets>", {rel("rS", "worksheet", "worksheets/s.xml")},
                {{"xl/worksheets/s.xml", worksheet("<sheetData>" + rows + "</sheetData>")}});
}

}  // namespace

// A budget equal to the cost is enough, and one byte less is not. The row holds one formula cell
// and one plain cell, so being a byte short fails at the second cell with 1 counted. A budget
// short of the formula alone fails at the first with 0 counted.
TEST(ReadXlsx, TheCellBudgetEndsTheImportBeforeTheCellPastIt) {
    using orlith_core::CellBudget;
    const auto bytes = sheet_of_rows(R"(<row r="1"><c r="A1"><f>1+1</f></c><c r="B1"><v>2</v></c></row>)");
    // The formula's own text and tree come on top of its cell.
    const std::uint64_t formula = CellBudget::FORMULA_CELL_BYTES + CellBudget::formula_cost(3);
    const std::string more = ", past its opening budget of 1 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger "
                             "number of megabytes and start Plenara Zarara again.";
    const struct {
        std::uint64_t bytes;
        std::string expected;
    } cases[] = {
        {formula + CellBudget::CELL_BYTES, "read"},
        {formula + CellBudget::CELL_BYTES - 1,
         "This workbook is too large to open on this computer: it holds more than 1 cells" + more},
        {formula - 1, "This workbook is too large to open on this computer: it holds more than 0 cells" + more},
    };
    for (const auto& c : cases) {
        const auto read = read::read_xlsx(bytes, {}, CellBudget(c.bytes));
        EXPECT_EQ(read ? "read" : read.error().display(), c.expected) << c.bytes;
    }
}

// A formula too long to keep a tree is charged for its text alone, unless a shared
// group keeps one tree for it.
TEST(ReadXlsx, TheCellBudgetChargesAFormulaTooLongForATreeItsText) {
    using orlith_core::CellBudget;
    // The text grows by two characters at a time and stops as soon as it is past the limit for
    // trees, so it is over by two at most.
    std::string sum = "1";
    while (sum.size() <= orlith_model::cell::Formula::TREE_TEXT_MAX) sum += "+1";
    const std::uint64_t text = CellBudget::FORMULA_CELL_BYTES + CellBudget::text_formula_cost(sum.size());
    const std::uint64_t tree = CellBudget::FORMULA_CELL_BYTES + CellBudget::formula_cost(sum.size());
    const std::string own = "<f>" + sum + "</f>";
    // The group covers only A1, which shows that being shared, not the number of cells, is what
    // makes the formula keep a tree and cost the higher amount.
    const std::string shared = R"(<f t="shared" si="0" ref="A1">)" + sum + "</f>";
    const struct {
        std::string f;
        std::uint64_t bytes;
        bool read;
    } cases[] = {
        {own, text, true},
        {own, text - 1, false},
        {shared, tree, true},
        {shared, tree - 1, false},
    };
    for (const auto& c : cases) {
        const auto bytes = sheet_of_rows(R"(<row r="1"><c r="A1">)" + c.f + "</c></row>");
        const auto read = read::read_xlsx(bytes, {}, CellBudget(c.bytes));
        // Asserted, because the code below reads the workbook on success and the error on failure.
        ASSERT_EQ(bool(read), c.read) << c.f.substr(0, 30) << " " << c.bytes;
        if (!read) {
            EXPECT_TRUE(read.error().display().starts_with(
                "This workbook holds formulas too long to open here in reasonable time; "))
                << read.error().display();
            continue;
        }
        const auto* cell = read->workbook.sheet(0)->cells.get(0, 0);
        ASSERT_TRUE(cell && cell->formula);
        EXPECT_EQ(cell->formula.text(), sum);
        // Both forms give back the same text; only the formula outside a group is held as text
        // alone.
        EXPECT_EQ(cell->formula.held_as_text(), c.f == own);
    }
}

// A formula held by many cells is charged once: the budget of three formula cells and
// one formula's text takes three cells of one text, not three texts or three array formulas.
TEST(ReadXlsx, TheCellBudgetChargesAFormulaHeldByManyCellsOnce) {
    using orlith_core::CellBudget;
    std::string sum = "1";
    // Gives 1,001 characters: the first "1" and 500 times "+1".
    for (int i = 0; i < 500; ++i) sum += "+1";
    const auto row = [](std::string_view f1, std::string_view f2, std::string_view f3) {
        return "<row r=\"1\"><c r=\"A1\">" + std::string(f1) + "</c><c r=\"B1\">" + std::string(f2) +
               "</c><c r=\"C1\">" + std::string(f3) + "</c></row>";
    };
    const std::string same = "<f>" + sum + "</f>";
    const std::string array = R"(<f t="array" ref="A1">)" + sum + "</f>";
    const struct {
        std::string rows;
        bool read;
    } cases[] = {
        {row(same, same, same), true},
        {row(same, "<f>" + sum + "+2</f>", "<f>" + sum + "+3</f>"), false},
        {row(array, array, array), false},
    };
    // The two characters extra match the "+2" and "+3" variants, so one of the longer texts still
    // fits. The second case therefore fails for holding three different texts, not for their
    // length.
    const CellBudget budget(3 * CellBudget::FORMULA_CELL_BYTES + CellBudget::formula_cost(sum.size() + 2));
    for (const auto& c : cases) {
        const auto read = read::read_xlsx(sheet_of_rows(c.rows), {}, budget);
        EXPECT_EQ(bool(read), c.read) << c.rows.substr(0, 40) << (read ? "" : read.error().display());
        // A refused import has no workbook to look into, so the cells are checked only after a
        // success.
        if (!read) continue;
        for (std::uint32_t col = 0; col < 3; ++col) {
            const auto* cell = read->workbook.sheet(0)->cells.get(0, col);
            EXPECT_TRUE(cell && cell->formula) << col;
        }
    }
}

// Inline strings and saved string values are both cut, and one warning counts the two cells
// together; the short text is neither changed nor counted. The sizes are in bytes, which equal
// characters here because x takes one byte.
TEST(ReadXlsx, CellTextsPastTheLimitAreCutWithOneWarning) {
    const std::string long_text(40'000, 'x');
    const auto bytes = sheet_of_rows(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + long_text +
                                     R"(</t></is></c><c r="B1" t="str"><v>)" + long_text +
                                     R"(</v></c><c r="C1" t="str"><v>short</v></c></row>)");
    const auto read = read::read_xlsx(bytes);
    ASSERT_TRUE(read) << read.error().display();
    const auto& sheet = *read->workbook.sheet(0);
    EXPECT_EQ(sheet.value(0, 0).as_text().view().size(), 32'767u);
    EXPECT_EQ(sheet.value(0, 1).as_text().view().size(), 32'767u);
    EXPECT_EQ(sheet.value(0, 2).as_text().view(), "short");
    EXPECT_TRUE(has(read->report.warnings(),
                    "2 cells hold more than 32,767 characters; the text was cut to the first 32,767."));
}

TEST(ReadXlsx, ALongSharedStringIsCutOnceAndCountedForEachCellShowingIt) {
    std::string euros;
    // The euro sign takes three bytes in UTF-8, so a cut measured in bytes would keep too few
    // characters. The right result is 32,767 signs, or 98,301 bytes.
    for (int i = 0; i < 40'000; ++i) euros += "\xE2\x82\xAC";
    const std::string strings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" +
                                euros + "</t></si><si><t>short</t></si></sst>";
    // A1, C1 and D1 show the long string and B1 the short one, so the warning counts three cells
    // although only one string is too long.
    const std::string rows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                             R"(<c r="C1" t="s"><v>0</v></c><c r="D1" t="s"><v>0</v></c></row>)";
    const auto bytes = book("<sheets>" + sheet_el("S", "rS") + "</sheets>",
                            {rel("rS", "worksheet", "worksheets/s.xml"), rel("rT", "sharedStrings", "strings.xml")},
                            {{"xl/worksheets/s.xml", worksheet("<sheetData>" + rows + "</sheetData>")},
                             {"xl/strings.xml", strings}});
    const auto read = read::read_xlsx(bytes);
    ASSERT_TRUE(read) << read.error().display();
    const auto& sheet = *read->workbook.sheet(0);
    for (const std::uint32_t col : {0u, 2u, 3u}) EXPECT_EQ(sheet.value(0, col).as_text().view(), euros.substr(0, 32'767 * 3));
    EXPECT_EQ(sheet.value(0, 1).as_text().view(), "short");
    EXPECT_TRUE(has(read->report.warnings(),
                    "3 cells hold more than 32,767 characters; the text was cut to the first 32,767."));
}

// The cut applies to the saved result and leaves the formula in place. With a single cell the
// warning changes to "1 cell holds".
TEST(ReadXlsx, AFormulasSavedTextIsCutLikeCellText) {
    const std::string long_text(40'000, 'x');
    const auto read = read::read_xlsx(sheet_of_rows(R"(<row r="1"><c r="A1" t="str"><f>REPT("x",40000)</f><v>)" +
                                                    long_text + "</v></c></row>"));
    ASSERT_TRUE(read) << read.error().display();
    const auto& sheet = *read->workbook.sheet(0);
    EXPECT_EQ(sheet.value(0, 0).as_text().view(), long_text.substr(0, 32'767));
    EXPECT_TRUE(sheet.cells.get(0, 0)->formula);
    EXPECT_TRUE(has(read->report.warnings(),
                    "1 cell holds more than 32,767 characters; the text was cut to the first 32,767."));
}

TEST(ReadXlsx, FormulasLongerThanTheFormatAllowsAreReadAsTheirSavedValues) {
    // Starting from two characters, steps of two land exactly on 8,192; starting from one would
    // step over it. Adding "1" then makes the last term 11, so the longer text is still a
    // well-formed formula of 8,193 characters.
    std::string at_limit = "11";
    while (at_limit.size() < 8'192) at_limit += "+1";
    const std::string past = at_limit + "1";
    const auto read = read::read_xlsx(sheet_of_rows(
        R"(<row r="1"><c r="A1"><f>)" + at_limit + R"(</f><v>1</v></c><c r="B1"><f>)" + past +
        R"(</f><v>2</v></c><c r="C1"><f t="shared" ref="C1:C2" si="0">)" + past +
        R"(</f><v>3</v></c></row><row r="2"><c r="C2"><f t="shared" si="0"/><v>4</v></c></row>)"));
    ASSERT_TRUE(read) << read.error().display();
    const auto& sheet = *read->workbook.sheet(0);
    // Only A1 keeps its formula. C2 has no text of its own and follows the shared formula in C1,
    // so it loses its formula as well and counts as the third cell in the warning.
    const struct {
        std::uint32_t row, col;
        bool formula;
        double value;
    } cells[] = {{0, 0, true, 1}, {0, 1, false, 2}, {0, 2, false, 3}, {1, 2, false, 4}};
    for (const auto& c : cells) {
        EXPECT_EQ(static_cast<bool>(sheet.cells.get(c.row, c.col)->formula), c.formula) << c.row << "," << c.col;
        EXPECT_EQ(sheet.value(c.row, c.col).as_number(), c.value) << c.row << "," << c.col;
    }
    EXPECT_TRUE(has(read->report.warnings(),
                    "3 cells hold formulas longer than 8,192 characters; they were read as their saved values."));
}

TEST(ReadXlsx, ASheetEntryPastItsDeclaredSizeIsRefusedThere) {
    // The package is unpacked and zipped again so that the worksheet entry alone can declare 64
    // bytes while it holds more than 100,000 blanks. The declared size has to act as a limit
    // during unpacking, even though the real size is within the default limits.
    std::vector<ForgedEntry> entries;
    for (auto& [name, text] : unpack(sheet_of_rows(R"(<row r="1"><c r="A1"><v>1</v></c></row>)" +
                                                   std::string(100'000, ' ')))) {
        const bool sheet = name == "xl/worksheets/s.xml";
        entries.push_back({.name = name, .data = text, .declared_size = sheet ? std::optional<std::uint32_t>(64) : std::nullopt});
    }
    EXPECT_EQ(error_of(forge_zip(entries)),
              "the file is too large: xl/worksheets/s.xml expands past the 64 bytes its archive entry declares");
}
