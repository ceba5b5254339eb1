/*
 * Builds small OpenDocument spreadsheets as XML strings, zips them and checks what the reader
 * makes of them. The string helpers nest: cells go into row, rows into table, tables into sheets,
 * and document adds the root with its namespaces, after which package_of adds the mimetype and an
 * optional manifest. read_rows runs that chain for one sheet under a fixed cell budget. A read
 * gives either a workbook with a report or an error, and show, merges and warned reduce both to
 * plain values, so one table of cases can mix successes and failures. The last test calls the text
 * parsers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/ods/import.h"
#include "orlith_xlsx/ods/read_ods.h"
#include "orlith_xlsx/ods/values.h"
#include "orlith_xlsx/package/package.h"
#include "show_cells.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using orlith_xlsx::testing::show_cells;
using orlith_xlsx::testing::zip_parts;

namespace {

// The mimetype part must match this text exactly: PackageChecks shows that one added line feed is
// enough for a refusal.
constexpr std::string_view MEDIA_TYPE = "application/vnd.oasis.opendocument.spreadsheet";

// The manifest is added on request. Tests that leave it out still read cells, so the reader treats
// it as optional. The mimetype part stays first in the list, where the OpenDocument package format
// wants it.
std::vector<std::uint8_t> package_of(std::string_view content, std::optional<std::string_view> manifest = {}) {
    std::vector<orlith_xlsx::testing::NamedText> parts = {{"mimetype", MEDIA_TYPE}, {"content.xml", content}};
    if (manifest) parts.emplace_back("META-INF/manifest.xml", *manifest);
    return zip_parts(parts);
}

// The four prefixes are declared on the root, so fragments can use office, table, text and calcext
// without declaring them. The body goes in unescaped, which is what lets the cases pass malformed
// XML.
std::string document(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
           "<office:body>" +
           std::string(body) + "</office:body></office:document-content>";
}

std::string sheets(std::string_view tables) {
    return document("<office:spreadsheet>" + std::string(tables) + "</office:spreadsheet>");
}

// The name is pasted into a double-quoted attribute without escaping, so it must not hold a double
// quote, an ampersand or a less-than sign. Apostrophes and brackets, as in SheetNames, are fine.
std::string table(std::string_view rows, std::string_view name = "S") {
    return "<table:table table:name=\"" + std::string(name) + "\">" + std::string(rows) + "</table:table>";
}

// attrs is raw attribute text; a repeat count given there makes one row element stand for that
// many rows.
std::string row(std::string_view cells, std::string_view attrs = "") {
    return "<table:table-row " + std::string(attrs) + ">" + std::string(cells) + "</table:table-row>";
}

const std::string FLOAT = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";

// Puts the rows in a single sheet called S. The million-cell cases in RepeatsAndBudget meet this
// budget exactly and then pass it by one. Tests that call read_ods themselves name no budget.
orlith_core::Result<read::Imported, IoError> read_rows(std::string_view rows) {
    // A budget of exactly a million plain cells.
    return ods::read_ods(package_of(sheets(table(rows))),
                         orlith_core::CellBudget(1'000'000 * orlith_core::CellBudget::CELL_BYTES));
}

// The first sheet's cells, or the error's display text.
std::string show(const orlith_core::Result<read::Imported, IoError>& read) {
    // Error text and cell text share one return value, so a case compares a single string whether
    // it expects a read or a refusal.
    if (!read) return read.error().display();
    return show_cells(read->workbook, 0);
}

// Gives the first sheet's merges in stored order, as in A1:B1 A2:B2, or the error's text. A sheet
// without merges gives an empty string.
std::string merges(const orlith_core::Result<read::Imported, IoError>& read) {
    if (!read) return read.error().display();
    std::string out;
    // Sheet 0 exists after a successful read, because a document with no tables is refused.
    for (const auto& m : read->workbook.sheet(0)->merges) out += (out.empty() ? "" : " ") + m.start.a1() + ":" + m.end.a1();
    return out;
}

bool warned(const orlith_core::Result<read::Imported, IoError>& read, std::string_view warning) {
    // A failed read counts as not warned, so false alone proves little; CellValues compares the
    // cells of the same read as well.
    if (!read) return false;
    for (const auto& w : read->report.warnings())
        if (w == warning) return true;
    return false;
}

std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

}  // namespace

TEST(Ods, PackageChecks) {
    const std::vector<std::uint8_t> not_zip = {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
    // The expected message comes from opening the same bytes as a package, so the test holds that
    // read_ods passes the package error on unchanged, whatever its wording.
    const auto package_error = package::Package::open(not_zip);
    ASSERT_FALSE(package_error);
    EXPECT_EQ(show(ods::read_ods(not_zip)), package_error.error().display());

    const std::string content = sheets(table(row(FLOAT)));
    const std::string mime_lf = std::string(MEDIA_TYPE) + "\n";
    EXPECT_EQ(show(ods::read_ods(zip_parts({{"mimetype", mime_lf}, {"content.xml", content}}))),
              "the file is not a valid spreadsheet: missing or invalid ODS mimetype");
    // The mimetype is right here, so the reader gets past that check and stops at the missing
    // content.
    EXPECT_EQ(show(ods::read_ods(zip_parts({{"mimetype", MEDIA_TYPE}}))),
              "the file is not a valid spreadsheet: ODS content.xml is missing");

    const std::string ns = "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"";
    // The encryption element is refused both as the root and nested in a file entry, while an
    // entry without it reads normally. In the depth case the manifest root plus 256 nested
    // elements makes 257 levels; the tags are balanced, so depth is the one thing left to complain
    // about.
    const struct {
        std::string manifest;
        std::string expected;
    } manifests[] = {
        {"<manifest:manifest " + ns + "><manifest:file-entry/></manifest:manifest>", "A1=1"},
        {"<manifest:encryption-data " + ns + "/>",
         "the file is not a valid spreadsheet: encrypted ODS files are not supported"},
        {"<manifest:manifest " + ns + "><manifest:file-entry><manifest:encryption-data/></manifest:file-entry>"
                                      "</manifest:manifest>",
         "the file is not a valid spreadsheet: encrypted ODS files are not supported"},
        {"<manifest:manifest " + ns + "/><manifest:manifest " + ns + "/>",
         "the file contains invalid XML: ODS: expected one manifest:manifest root"},
        {"<manifest:manifest " + ns + ">", "the file contains invalid XML: ODS: incomplete manifest"},
        {"<!DOCTYPE x><manifest:manifest " + ns + "/>", "the file contains invalid XML: ODS: DOCTYPE is not supported"},
        {"<manifest:manifest " + ns + ">" + repeat("<a>", 256) + repeat("</a>", 256) + "</manifest:manifest>",
         "the file contains invalid XML: ODS: manifest nested too deeply"},
    };
    for (const auto& c : manifests) {
        // The depth case holds 256 pairs of tags, so the trace is cut to 80 characters.
        SCOPED_TRACE(c.manifest.substr(0, 80));
        EXPECT_EQ(show(ods::read_ods(package_of(content, c.manifest))), c.expected);
    }
}

TEST(Ods, DocumentStructureFailures) {
    const std::string root = "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">";
    // A self-closing foreign root and one with an end tag give different messages, so both are
    // listed. In the 257 levels case the root and 256 elements are left open, and the reader must
    // refuse the depth before it reports the unfinished document.
    const struct {
        std::string name;
        std::string content;
        std::string expected;
    } cases[] = {
        {"text document", document("<office:text/>"),
         "the file contains invalid XML: ODS: incomplete ODS document"},
        {"no table", sheets(""), "the file is not a valid spreadsheet: ODS contains no worksheets"},
        {"two spreadsheets", document("<office:spreadsheet/><office:spreadsheet/>"),
         "the file contains invalid XML: ODS: multiple spreadsheets in one document"},
        {"foreign root", "<x/>", "the file contains invalid XML: ODS: expected office:document-content with a spreadsheet"},
        {"other root", "<x></x>", "the file contains invalid XML: ODS: expected one office:document-content root"},
        {"text outside", sheets(table(row(FLOAT))) + "x",
         "the file contains invalid XML: ODS: text outside the document"},
        {"doctype", "<!DOCTYPE x>" + sheets(table(row(FLOAT))),
         "the file contains invalid XML: ODS: DOCTYPE is not supported"},
        {"named entity", sheets(table(row("<table:table-cell><text:p>a&nbsp;b</text:p></table:table-cell>"))),
         "the file contains invalid XML: ODS: unsupported XML entity"},
        {"257 levels", root + repeat("<a>", 256), "the file contains invalid XML: ODS: XML nested too deeply"},
        {"mismatched end", sheets(table(row(FLOAT) + "</x>")).substr(0), ""},
        {"1,025 sheets", sheets(repeat("<table:table/>", 1025)),
         "the file is too large: ODS contains more than 1024 sheets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ods::read_ods(package_of(c.content));
        // An empty expected text marks the mismatched end tag. Its kind must be Xml and its detail
        // must start with the ODS prefix, but the words after that are left open.
        if (c.expected.empty()) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, IoError::Kind::Xml);
            EXPECT_EQ(read.error().detail.substr(0, 5), "ODS: ");
        } else {
            EXPECT_EQ(show(read), c.expected);
        }
    }
    // A numeric character reference is accepted and gives U+00A0, while the named entity for the
    // same character is refused in the cases above. The no-break space also escapes the white
    // space collapsing that CellText shows.
    const auto nbsp = ods::read_ods(package_of(sheets(table(row("<table:table-cell><text:p>a&#160;b</text:p></table:table-cell>")))));
    EXPECT_EQ(show(nbsp), "A1=\"a\u00A0b\"");
    // 1024 is the largest sheet count that passes; 1025 is refused above. These tables share the
    // name S, yet the count stays 1024, so sheets with equal names are not merged.
    const auto many = ods::read_ods(package_of(sheets(repeat(table(""), 1024))));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->workbook.sheets.size(), 1024u);
}

TEST(Ods, RepeatsAndBudget) {
    // 600 used rows plus 1,048,000 repeats make 1,048,600, past the 1,048,576 rows of a sheet.
    // Empty rows may run over the edge and the last stored cell is then A600; with a value in them
    // the same count is an error.
    const std::string used_rows = row(FLOAT, "table:number-rows-repeated=\"600\"");
    // The same test across: 400 used columns plus 16,000 make 16,400, past the limit of 16,384.
    // Column 400 is OJ, since O is 15, J is 10 and 15 * 26 + 10 = 400.
    const std::string used_cols = "<table:table-cell office:value-type=\"float\" office:value=\"1\" "
                                  "table:number-columns-repeated=\"400\"/>";
    // Without value_attrs the repeated cell is empty, which is what allows it to run past the
    // edge.
    const auto repeated_cell = [](std::string_view n, std::string_view value_attrs = "") {
        return "<table:table-cell " + std::string(value_attrs) + " table:number-columns-repeated=\"" + std::string(n) +
               "\"/>";
    };
    const std::string value = "office:value-type=\"float\" office:value=\"2\"";
    // A count may carry a plus sign but no minus, and 4294967296, which is 2 to the power 32, gets
    // the same message as malformed text. Zero parses but is out of bounds, hence its other
    // message. 1000 columns by 1000 rows use up the budget exactly and end at ALL1000, column
    // 1000; one more cell is refused.
    const struct {
        std::string name;
        std::string rows;
        std::string expected;  // the error, or the last cell stored
    } cases[] = {
        {"empty rows to the edge", used_rows + row("<table:table-cell/>", "table:number-rows-repeated=\"1048000\""),
         "A600=1"},
        {"a value past the edge", used_rows + row(repeated_cell("1", value), "table:number-rows-repeated=\"1048000\""),
         "the file is too large: ODS exceeds worksheet height"},
        {"empty cells to the edge", row(used_cols + repeated_cell("16000")), "OJ1=1"},
        {"a value past the edge", row(used_cols + repeated_cell("16000", value)),
         "the file is too large: ODS row exceeds worksheet width"},
        {"zero", row(repeated_cell("0", value)), "the file is too large: ODS repeat or span exceeds worksheet bounds"},
        {"negative", row(repeated_cell("-1", value)), "the file is not a valid spreadsheet: invalid ODS repeat or span count"},
        {"empty", row(repeated_cell("", value)), "the file is not a valid spreadsheet: invalid ODS repeat or span count"},
        {"lone sign", row(repeated_cell("+", value)), "the file is not a valid spreadsheet: invalid ODS repeat or span count"},
        {"33 bits", row(repeated_cell("4294967296", value)),
         "the file is not a valid spreadsheet: invalid ODS repeat or span count"},
        {"plus sign", row(repeated_cell("+3", value)), "C1=2"},
        {"a million cells", row(repeated_cell("1000", value), "table:number-rows-repeated=\"1000\""), "ALL1000=2"},
        {"one more", row(repeated_cell("1000", value), "table:number-rows-repeated=\"1000\"") + row(FLOAT),
         "This workbook is too large to open on this computer: it holds more than 1,000,000 cells, past its opening "
         "budget of 115 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and start "
         "Plenara Zarara again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = read_rows(c.rows);
        const std::string cells = show(read);
        // On success this keeps the text after the last space, which is the last cell. With no
        // space rfind gives npos, and npos + 1 wraps to 0, so the whole text stays. The values in
        // these cases must not contain spaces themselves.
        EXPECT_EQ(read ? cells.substr(cells.rfind(' ') + 1) : cells, c.expected);
    }
}

TEST(Ods, SpansAndCoveredCells) {
    // A span may be repeated along the other axis but not along its own. Two neighbours that are
    // two columns wide would be A1:B1 and B1:C1 and share B1, so that is an error, while three
    // repeated rows give three separate merges. In the case past the last row the cell sits on row
    // 1,048,576, and a span of two needs one row more.
    const struct {
        std::string name;
        std::string rows;
        std::string expected;
    } cases[] = {
        {"spanned and repeated across",
         row("<table:table-cell table:number-columns-spanned=\"2\" table:number-columns-repeated=\"2\"/>"),
         "the file is not a valid spreadsheet: repeated ODS cells have overlapping merges"},
        {"spanned across in repeated rows",
         row("<table:table-cell table:number-columns-spanned=\"2\"/>", "table:number-rows-repeated=\"3\""),
         "A1:B1 A2:B2 A3:B3"},
        {"spanned down and repeated across",
         row("<table:table-cell table:number-rows-spanned=\"2\" table:number-columns-repeated=\"2\"/>"), "A1:A2 B1:B2"},
        {"spanned down in repeated rows",
         row("<table:table-cell table:number-rows-spanned=\"2\"/>", "table:number-rows-repeated=\"2\""),
         "the file is not a valid spreadsheet: repeated ODS cells have overlapping merges"},
        {"past the last row",
         row("", "table:number-rows-repeated=\"1048575\"") + row("<table:table-cell table:number-rows-spanned=\"2\"/>"),
         "the file is too large: ODS merged cell exceeds worksheet bounds"},
        {"covered cells do not span",
         row("<table:table-cell table:number-columns-spanned=\"2\"><text:p>a</text:p></table:table-cell>"
             "<table:covered-table-cell table:number-columns-spanned=\"5\"/><table:table-cell><text:p>b</text:p>"
             "</table:table-cell>"),
         "A1:B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(merges(read_rows(c.rows)), c.expected);
    }
    // cases[5] is the covered-cell case, so a case inserted before it shifts this index. The
    // covered cell's own span of five is ignored, yet it still takes up column B, which puts b in
    // C1.
    EXPECT_EQ(show(read_rows(cases[5].rows)), "A1=\"a\" C1=\"b\"");
}

TEST(Ods, CellText) {
    // White space typed in a paragraph shrinks to single spaces and is trimmed at the ends, while
    // text:s, tab and line-break elements give real characters that stay, even at the end. text:s
    // without a count is one space. Paragraphs are joined by a line feed. Annotations, the
    // text:date field and text outside a paragraph leave nothing in the cell.
    const struct {
        std::string cell;
        std::string expected;
    } cases[] = {
        {"<text:p>  a   b  </text:p><text:p>c</text:p>", "A1=\"a b\nc\""},
        {"<text:p>a<text:s text:c=\"3\"/>b</text:p>", "A1=\"a   b\""},
        {"<text:p>a<text:tab/>b<text:line-break/>c<text:s/></text:p>", "A1=\"a\tb\nc \""},
        {"<text:p><text:span>a</text:span> <text:a>b</text:a></text:p>", "A1=\"a b\""},
        {"<office:annotation><text:p>note</text:p></office:annotation><text:p>a</text:p>", "A1=\"a\""},
        {"<text:p>a<text:date>today</text:date></text:p>", "A1=\"a\""},
        {"<text:p>a<![CDATA[ <b> ]]>c</text:p>", "A1=\"a <b> c\""},
        {"loose<text:p>a</text:p>", "A1=\"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(show(read_rows(row("<table:table-cell>" + c.cell + "</table:table-cell>"))), c.expected);
    }
    // 1,048,576 characters are 1 MiB, the longest text accepted while reading. The stored text is
    // then cut to 32,767, and the shown form adds five characters: A1= and two quotes.
    const std::string long_text = "<text:p>" + repeat("x", 1'048'576) + "</text:p>";
    // Read whole, then cut to the longest cell text.
    EXPECT_EQ(show(read_rows(row("<table:table-cell>" + long_text + "</table:table-cell>"))).size(), 32'767u + 5);
    // The second paragraph is empty, but joining it adds a line feed, which makes 1,048,577
    // characters and goes over the limit.
    EXPECT_EQ(show(read_rows(row("<table:table-cell>" + long_text + "<text:p/></table:table-cell>"))),
              "the file is too large: ODS cell text exceeds 1 MiB");
    // The count is one over the limit, and the message differs from that for long text, so
    // repeated spaces have a check of their own.
    EXPECT_EQ(show(read_rows(row("<table:table-cell><text:p><text:s text:c=\"1048577\"/></text:p></table:table-cell>"))),
              "the file is too large: ODS repeated spaces exceed 1 MiB");
}

TEST(Ods, SheetNames) {
    // Apostrophes around a name are removed, a missing name becomes Sheet with its position,
    // brackets are dropped, and a name already taken gets a number. The last Data collides with
    // the first only once the apostrophes are gone, so names are cleaned before they are compared.
    const auto read = ods::read_ods(package_of(sheets(table("", "'Data'") + "<table:table/>" + table("", "a[1]") +
                                                      table("", "Data"))));
    ASSERT_TRUE(read);
    std::vector<std::string> names;
    for (const auto& s : read->workbook.sheets) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "Sheet2", "a1", "Data (2)"}));
    EXPECT_TRUE(warned(read, ods::RENAMED_WARNING));
    // The data-only warning comes ahead of the rename warning, and a plain file gets it too, as
    // the next read shows.
    EXPECT_EQ(read->report.warnings().front(), ods::DATA_ONLY_WARNING);

    const auto kept = ods::read_ods(package_of(sheets(table("", "Plain"))));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->report.warnings(), std::vector<std::string>{std::string(ods::DATA_ONLY_WARNING)});
}

TEST(Ods, CellValues) {
    // A usable typed value wins over the paragraph. Failing that, the paragraph's text is stored,
    // then the raw attribute, as with NaN, then a bracketed placeholder; fallback is true for
    // these. A calcext error type outranks the float 0 stored beside it. Text in a cell with no
    // type is ordinary and gives no warning.
    const struct {
        std::string attrs;
        std::string text;  // the cell's paragraph, none when empty
        // A number format is shown in brackets after the value: minus one hour is -1/24 of a day,
        // about -0.0417, with the format [h]:mm:ss.000. An empty text means that no cell is
        // stored, as for void without a formula.
        std::string expected;
        bool fallback;
    } cases[] = {
        {"office:value-type=\"float\" office:value=\"1e3\"", "", "A1=1000", false},
        {"office:value-type=\"float\" office:value=\"-.5\"", "", "A1=-0.5", false},
        {"office:value-type=\"float\" office:value=\"inf\"", "shown", "A1=\"shown\"", true},
        {"office:value-type=\"float\" office:value=\"NaN\"", "", "A1=\"NaN\"", true},
        {"office:value-type=\"float\" table:formula=\"of:=1\"", "12", "A1=\"12\"", true},
        {"office:value-type=\"currency\" office:value=\"3\" office:currency=\"EUR\"", "3 €", "A1=3", false},
        {"office:value-type=\"string\" office:string-value=\"a\"", "b", "A1=\"a\"", false},
        {"office:value-type=\"string\"", "", "A1=\"\"", false},
        {"office:value-type=\"string\" table:formula=\"of:=1\"", "", "A1=\"[Unavailable ODS formula result]\"", true},
        {"calcext:value-type=\"error\" office:value-type=\"float\" office:value=\"0\" table:formula=\"of:=1/0\"",
         "#DIV/0!", "A1=\"#DIV/0!\"", true},
        {"calcext:value-type=\"error\" table:formula=\"of:=1/0\"", "", "A1=\"[Unavailable ODS formula result]\"", true},
        {"office:value-type=\"boolean\" office:boolean-value=\"true\"", "", "A1=TRUE", false},
        {"office:value-type=\"boolean\" office:boolean-value=\"0\"", "", "A1=FALSE", false},
        {"office:value-type=\"boolean\" office:boolean-value=\"TRUE\"", "TRUE", "A1=\"TRUE\"", true},
        {"office:value-type=\"percentage\" office:value=\"0.25\"", "", "A1=0.25[0.00%]", false},
        {"office:value-type=\"date\" office:date-value=\"2024-03-01\"", "", "A1=45352[yyyy-mm-dd]", false},
        {"office:value-type=\"date\" office:date-value=\"2024-03-01T12:00:00\"", "",
         "A1=45352.5[yyyy-mm-dd hh:mm:ss.000]", false},
        {"office:value-type=\"date\" office:date-value=\"2024-03-01T12:00:00Z\"", "", "A1=\"2024-03-01T12:00:00Z\"", true},
        {"office:value-type=\"date\" office:date-value=\"1899-12-31\"", "", "A1=\"1899-12-31\"", true},
        {"office:value-type=\"time\" office:time-value=\"-PT1H\"", "", "A1=-0.041666666666666664[[h]:mm:ss.000]", false},
        {"office:value-type=\"void\"", "", "", false},
        {"office:value-type=\"void\" table:formula=\"of:=A1\"", "", "A1=\"[Unavailable ODS formula result]\"", true},
        {"office:value-type=\"ratio\"", "", "A1=\"[Unsupported ODS value]\"", true},
        {"", "plain", "A1=\"plain\"", false},
        {"table:formula=\"of:=1\"", "", "A1=\"[Unavailable ODS formula result]\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        const std::string paragraph = c.text.empty() ? "" : "<text:p>" + c.text + "</text:p>";
        const auto read = read_rows(row("<table:table-cell " + c.attrs + ">" + paragraph + "</table:table-cell>"));
        EXPECT_EQ(show(read), c.expected);
        EXPECT_EQ(warned(read, ods::FALLBACK_WARNING), c.fallback);
    }

    // Cells of one format share its style; the warning comes once.
    const std::string percent = "<table:table-cell office:value-type=\"percentage\" office:value=\"1\"/>";
    const std::string fallback = "<table:table-cell office:value-type=\"float\"><text:p>x</text:p></table:table-cell>";
    const auto shared = read_rows(row(percent + percent + fallback + fallback));
    ASSERT_TRUE(shared);
    const auto& cells = shared->workbook.sheet(0)->cells;
    EXPECT_EQ(cells.get(0, 0)->style, cells.get(0, 1)->style);
    // A new workbook already holds styles, so the count is taken relative to one; the two percent
    // cells add a single style between them.
    EXPECT_EQ(shared->workbook.styles.size(), orlith_model::workbook::Workbook::make().styles.size() + 1);
    // These are the data-only warning and one fallback warning for the two fallback cells.
    EXPECT_EQ(shared->report.warnings().size(), 2u);
}

TEST(Ods, NumberTexts) {
    // decimal takes digits with an optional fraction and needs digits on both sides of the point;
    // number also takes a sign, an exponent and a point at either end. Neither skips a leading
    // space, and 1e999 is refused because it is beyond the range of a double.
    const struct {
        std::string_view text;
        std::optional<double> decimal;
        std::optional<double> number;
    } numbers[] = {
        {"12", 12, 12},         {"05.125", 5.125, 5.125}, {"12.", {}, 12},  {".5", {}, 0.5},  {"1e3", {}, 1000},
        {"+3", {}, 3},          {"", {}, {}},             {".", {}, {}},    {"1e", {}, {}},   {" 1", {}, {}},
        {"1e999", {}, {}},      {"0x10", {}, {}},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        // Both sides are optionals, so an empty expectation tells a refused text from one read as
        // 0.
        EXPECT_EQ(ods::decimal(c.text), c.decimal);
        EXPECT_EQ(ods::number(c.text), c.number);
    }

    // Results are in days, so PT1M30S is 90 / 86400. Parts run from days down to seconds,
    // something must follow T, the sign goes before P, and a fraction is accepted on seconds but
    // not on hours. Years and months, which have no fixed length, are refused. P2958466D is well
    // formed but one more than 2958465, the serial of 9999-12-31.
    const struct {
        std::string_view text;
        std::optional<double> days;
    } durations[] = {
        {"PT36H30M", 36.5 / 24},  {"-PT1H", -1.0 / 24},  {"P1DT2H", 1 + 2.0 / 24}, {"PT0.5S", 0.5 / 86400},
        {"P2D", 2},               {"PT1M30S", 90.0 / 86400}, {"P", {}},           {"PT", {}},
        {"P1Y", {}},              {"P1M", {}},            {"PT1H2", {}},          {"PT1M1H", {}},
        {"P1DT", {}},             {"PT-1H", {}},          {"P2958466D", {}},      {"PT1.5H", {}},
    };
    for (const auto& c : durations) {
        SCOPED_TRACE(c.text);
        const auto days = ods::parse_duration(c.text);
        // Stops the test when just one side has a value, so the comparison below cannot read an
        // empty optional.
        ASSERT_EQ(days.has_value(), c.days.has_value());
        if (days) {
            EXPECT_DOUBLE_EQ(*days, *c.days);
        }
    }

    // 1900-03-01 is serial 61 because the 1900 date system counts a 29 February 1900 as 60; that
    // day did not exist, and its text is refused. Fields need their full width, so 2024-3-01 and
    // the seconds 0.5 fail, and a time without seconds fails too. 06:00:00.5 adds a quarter day
    // and half a second.
    const struct {
        std::string_view text;
        std::optional<double> serial;
    } dates[] = {
        {"1900-03-01", 61},     {"2024-02-29", 45351},         {"1900-02-29", {}},         {"2023-02-29", {}},
        {"2024-13-01", {}},     {"2024-3-01", {}},             {"2024-03-01T", {}},        {"2024-03-01T12:00", {}},
        {"2024-03-01T24:00:00", {}}, {"2024-03-01T12:00:60", {}}, {"2024-03-01T06:00:00.5", 45352.25 + 0.5 / 86400},
        {"2024-03-01T12:00:0.5", {}},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.text);
        const auto date = ods::parse_date(c.text);
        ASSERT_EQ(date.has_value(), c.serial.has_value());
        if (date) {
            // EXPECT_DOUBLE_EQ allows four units in the last place, which leaves room for
            // fractions such as 0.5 / 86400 that have no exact binary form.
            EXPECT_DOUBLE_EQ(date->serial, *c.serial);
        }
    }
}
