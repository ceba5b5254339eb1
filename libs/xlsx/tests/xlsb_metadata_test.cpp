/*
 * Checks how package metadata is parsed and then used: metadata turns a content-types document
 * into entries, check_type looks a part up in those entries, and relationships and required work
 * on a package opened from a zip built in memory. The parsing test flattens the entries or the
 * error to one line of text so that both fit in the same table. Failures are tested as closely as
 * results, down to the part name in the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/xlsb/metadata.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::xlsb;
using orlith_xlsx::testing::zip_parts;

namespace {

constexpr std::string_view CT = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships";
// The root is left open so that cases can add children, omit the end tag or close it twice. It is
// 76 bytes long, which puts the \xFF after "<A>" at offset 79, the number in the decoding error; a
// change to the namespace text would move it.
const std::string TYPES_OPEN = "<Types xmlns=\"" + std::string(CT) + "\">";

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// "name a=1 b=2; name2 ..." or the error's display text.
std::string show(std::string_view xml) {
    const auto entries = metadata(xml, CT, "Types");
    if (!entries) return entries.error().display();
    std::string out;
    for (const Entry& e : *entries) {
        if (!out.empty()) out += "; ";
        out += e.name;
        for (const auto& [k, v] : e.attributes) out += " " + k + "=" + v;
    }
    return out;
}

package::Package opened(const std::vector<std::uint8_t>& bytes) {
    auto package = package::Package::open(bytes);
    if (!package) ADD_FAILURE() << package.error().display();
    return std::move(package).value();
}

std::string rels_xml(std::string_view body) {
    return "<Relationships xmlns=\"" + std::string(RELS_NS) + "\">" + std::string(body) + "</Relationships>";
}

}  // namespace

TEST(XlsbMetadata, ReadsEntriesStrictly) {
    const std::string bad_root = "the file is not a valid spreadsheet: XLSB: invalid package metadata root";
    // Entries are the root's direct children in its own namespace, under their local names: Deep
    // and u:X are left out, and so are prefixed attributes such as x:y. A byte order mark, a
    // declaration, a comment and a trailing line break are accepted. The root counts toward the
    // depth, so 255 nested elements make 256 levels and pass, while one more is refused before the
    // missing end tags are noticed.
    const struct {
        std::string xml;
        std::string expected;
    } cases[] = {
        {TYPES_OPEN + "<Default Extension=\"bin\" ContentType=\"a&amp;b\" x:y=\"z\"/><Other/></Types>",
         "Default Extension=bin ContentType=a&b; Other"},
        {"<t:Types xmlns:t=\"" + std::string(CT) + "\"><t:Override PartName=\"/a\"/><u:X xmlns:u=\"urn:u\"/></t:Types>",
         "Override PartName=/a"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c -->" + TYPES_OPEN + "<A><Deep/></A></Types>\n", "A"},
        {"<Types><Default/></Types>", bad_root},
        {TYPES_OPEN + "</Types>" + TYPES_OPEN + "</Types>", bad_root},
        {"<Other xmlns=\"" + std::string(CT) + "\"/>", bad_root},
        {"<!DOCTYPE Types>" + TYPES_OPEN + "</Types>",
         "the file is not a valid spreadsheet: XLSB: DOCTYPE in package metadata is unsupported"},
        {TYPES_OPEN + "</Types></Types>", "the file is not a valid spreadsheet: XLSB: unexpected metadata end"},
        {TYPES_OPEN + "</Types>x", "the file is not a valid spreadsheet: XLSB: text outside package metadata"},
        {TYPES_OPEN + "<A>", "the file is not a valid spreadsheet: XLSB: incomplete package metadata"},
        {"", "the file is not a valid spreadsheet: XLSB: incomplete package metadata"},
        {TYPES_OPEN + repeat("<a>", 255) + repeat("</a>", 255) + "</Types>", "a"},
        {TYPES_OPEN + repeat("<a>", 256),
         "the file is not a valid spreadsheet: XLSB: package metadata is nested too deeply"},
        {TYPES_OPEN + "<A>\xFF</A></Types>", "the file contains invalid XML: cannot decode input using UTF-8: invalid byte at offset 79"},
        {TYPES_OPEN + "<A></B></Types>", "the file contains invalid XML: end tag </B> does not match <A>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(show(c.xml), c.expected);
    }
}

TEST(XlsbMetadata, CheckTypeMatchesOverridesThenDefaults) {
    // Part names and extensions match without regard to case, and the override's leading slash is
    // ignored, so /XL/Workbook.bin covers xl/workbook.bin. An override wins even without a
    // ContentType: xl/odd.bin gets no type from the .bin default, which would otherwise make it a
    // worksheet.
    const auto types = metadata(TYPES_OPEN +
                                    "<Default Extension=\"BIN\" ContentType=\"application/vnd.ms-excel.worksheet\"/>"
                                    "<Override PartName=\"/XL/Workbook.bin\" "
                                    "ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>"
                                    "<Override PartName=\"/xl/odd.bin\"/></Types>",
                                CT, "Types");
    ASSERT_TRUE(types);
    const struct {
        std::string_view part;
        std::string_view expected;
        bool ok;
    } cases[] = {
        {"xl/workbook.bin", WORKBOOK_TYPE, true},  // the macro-enabled type passes for the workbook
        {"xl/workbook.bin", WORKSHEET_TYPE, false},
        {"xl/worksheets/sheet1.bin", WORKSHEET_TYPE, true},
        {"xl/worksheets/sheet1.bin", SHARED_STRINGS_TYPE, false},
        {"xl/odd.bin", WORKSHEET_TYPE, false},  // the override decides, without a type
        {"xl/none.xml", WORKSHEET_TYPE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const auto checked = check_type(*types, c.part, c.expected);
        EXPECT_EQ(checked.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(checked.error().detail, "XLSB: wrong or missing content type for " + std::string(c.part));
        }
    }
}

TEST(XlsbMetadata, RelationshipsGetShortTypesAndResolvedTargets) {
    // Targets resolve against the folder of the source part: from xl/, worksheets/sheet1.bin
    // becomes xl/worksheets/sheet1.bin and ../a.bin becomes a.bin. An external target is kept as
    // written, and the mode is case-sensitive, so "external" on r2 leaves it internal. Both the
    // transitional and the strict prefix are cut from the type, while urn:x is marked unsupported.
    // The Other element may repeat r1 because it isn't a Relationship.
    const auto bytes = zip_parts({{"xl/_rels/workbook.bin.rels",
                                   rels_xml("<Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                            "2006/relationships/worksheet\" Target=\"worksheets/sheet1.bin\"/>"
                                            "<Relationship Id=\"r2\" Type=\"urn:x\" Target=\"../a.bin\" TargetMode=\"external\"/>"
                                            "<Relationship Id=\"r3\" Type=\"http://purl.oclc.org/ooxml/officeDocument/"
                                            "relationships/styles\" Target=\"http://x/y\" TargetMode=\"External\"/>"
                                            "<Other Id=\"r1\"/>")},
                                  {"_rels/.rels", rels_xml("<Relationship Id=\"a\" Type=\"t\" Target=\"x\"/>"
                                                           "<Relationship Id=\"a\" Type=\"t\" Target=\"y\"/>")}});
    auto package = opened(bytes);
    const auto rels = relationships(package, "xl/workbook.bin");
    ASSERT_TRUE(rels) << rels.error().display();
    ASSERT_EQ(rels->size(), 3u);
    EXPECT_EQ((*rels)[0], (package::Rel{"r1", "worksheet", "xl/worksheets/sheet1.bin", false}));
    EXPECT_EQ((*rels)[1], (package::Rel{"r2", "unsupported:urn:x", "a.bin", false}));
    EXPECT_EQ((*rels)[2], (package::Rel{"r3", "styles", "http://x/y", true}));

    // The package's own relationships, in _rels/.rels, use the ID a twice, and that refuses the
    // list as a whole.
    const auto duplicate = relationships(package, "");
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error().detail, "XLSB: duplicate relationship ID");
    // A part without a relationships file is an error here, not an empty list.
    const auto missing = relationships(package, "xl/worksheets/sheet1.bin");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().detail, "XLSB: missing relationships for xl/worksheets/sheet1.bin");
    const auto part = required(package, "xl/nothing.bin");
    ASSERT_FALSE(part);
    EXPECT_EQ(part.error().detail, "XLSB: missing part xl/nothing.bin");
}
