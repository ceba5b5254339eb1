/*
 * Checks how a package finds its parts, resolves relationships, parses XML parts and reports
 * damaged archives. Archives are built in memory, by zip_parts where the entries are honest and by
 * forge_zip where names repeat or header fields are false. Small helpers open them and turn
 * results into text, so that a missing part, an error and real content compare as plain strings.
 * Several tests end on read_total, which grows only with successful reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/parse.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::package;
using orlith_xlsx::testing::forge_zip;
using orlith_xlsx::testing::ForgedEntry;
using orlith_xlsx::testing::zip_parts;

namespace {

// ADD_FAILURE is used because the ASSERT macros return void and cannot stand in a function that
// returns a Package. It records the error text before value() is called on the failed result.
Package opened(const std::vector<std::uint8_t>& bytes, const Limits& limits = {}) {
    auto package = Package::open(bytes, limits);
    if (!package) ADD_FAILURE() << package.error().display();
    return std::move(package).value();
}

// The part's text, "absent", or the error's display text.
std::string read(Package& package, std::string_view name, std::uint64_t limit = MAX_PART) {
    // There are two levels here: a failed outer result is an error, while a good one holding
    // nothing means the package has no such part.
    const auto bytes = package.read_limited(name, limit);
    if (!bytes) return bytes.error().display();
    return *bytes ? **bytes : "absent";
}

// Writes one line for each relationship in the order given. An empty kind leaves two spaces in a
// row, as in "rId7  xl/a.xml".
std::string show(const std::vector<Rel>& rels) {
    std::string out;
    for (const Rel& rel : rels) {
        out += rel.id + " " + rel.kind + " " + rel.target + (rel.external ? " external" : "") + "\n";
    }
    return out;
}

// The part of a Zip detail before libzip's own text, which tests never pin.
std::string zip_subject(const IoError& error) {
    // Any other kind gives a text that cannot equal a part name, so the comparison fails and shows
    // the real error.
    if (error.kind != IoError::Kind::Zip) return "not a Zip error: " + error.display();
    return error.detail.substr(0, error.detail.find(": "));
}

}  // namespace

// Lookup ignores letter case, treats a backslash as a slash and drops a leading slash. Entries
// that become equal this way share one key, and the earliest in the archive wins.
TEST(Package, IndexKeepsTheFirstEntryOfAKey) {
    // Duplicate names are what ZIP_CHECKCONS would refuse.
    const auto bytes = forge_zip({
        {.name = "XL/Styles.xml", .data = "first"},
        {.name = "xl/styles.xml", .data = "second"},
        {.name = "dup.xml", .data = "one"},
        {.name = "dup.xml", .data = "two"},
        {.name = "xl\\worksheets\\sheet1.xml", .data = "sheet"},
        {.name = "/xl/workbook.xml", .data = "book"},
    });
    Package package = opened(bytes);
    EXPECT_EQ(read(package, "xl/styles.xml"), "first");
    EXPECT_EQ(read(package, "dup.xml"), "one");
    EXPECT_EQ(read(package, "xl/worksheets/sheet1.xml"), "sheet");
    EXPECT_EQ(read(package, "xl/workbook.xml"), "book");
    EXPECT_EQ(read(package, "XL\\WORKBOOK.XML"), "book");
    EXPECT_EQ(read(package, "xl/missing.xml"), "absent");
    EXPECT_TRUE(package.has("/XL/STYLES.XML"));
    EXPECT_FALSE(package.has("xl/missing.xml"));
    // The five successful reads give 5 + 3 + 5 + 4 + 4 = 21; the absent part and the has() calls
    // add nothing.
    EXPECT_EQ(package.read_total(), 21u);
}

TEST(Package, RelationshipsResolveFromTheirPartsFolder) {
    const auto bytes = zip_parts({
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Anything xmlns:r=\"urn:r\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\""
         " Target=\"worksheets/sheet1.xml\"/>"
         "<r:Relationship Id=\"rId2\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet\""
         " Target=\"/xl/worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"urn:t/hyperlink\" Target=\"../a b/x.xml?q=1&amp;r\" TargetMode=\"External\"/>"
         "<Relationship Id=\"rId4\" Type=\"urn:t/image\" Target=\"../media/x.png\" TargetMode=\"External \"/>"
         "<Relationship Type=\"urn:t/styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId6\" Type=\"urn:t/styles\"/>"
         "<Relationship Id=\"rId7\" Target=\"a.xml\"/>"
         "<Relationship Id=\"rId8\" Type=\"plain\" Target=\"b.xml\" TargetMode=\"EXTERNAL\"/>"
         "<Other Id=\"rId9\" Target=\"c.xml\"/>"
         "<Relationship Id=\"rId1\" Type=\"urn:t/theme\" Target=\"theme/theme1.xml\"/>"
         "</Anything>"},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"urn:t/drawing\" Target=\"../drawings/drawing1.xml\"/>"
         "</Relationships>"},
        {"xl/_rels/broken.xml.rels", "no markup at all"},
    });
    Package package = opened(bytes);

    // Targets resolve from the folder of the owning part, and an empty part name stands for the
    // package root. From xl/workbook.xml, "../media/x.png" becomes media/x.png. "EXTERNAL" counts
    // as external in any case and leaves its target untouched, but "External " with a trailing
    // space does not. An entry without Id or Target is dropped, one without Type stays with an
    // empty kind, and a repeated Id is kept twice.
    const std::pair<std::string, std::string> cases[] = {
        {"", "rId1 officeDocument xl/workbook.xml\n"},
        {"xl/workbook.xml",
         "rId1 worksheet xl/worksheets/sheet1.xml\n"
         "rId2 worksheet xl/worksheets/sheet2.xml\n"
         "rId3 hyperlink ../a b/x.xml?q=1&r external\n"
         "rId4 image media/x.png\n"
         "rId7  xl/a.xml\n"
         "rId8 plain b.xml external\n"
         "rId1 theme xl/theme/theme1.xml\n"},
        {"/xl/worksheets/sheet1.xml", "rId1 drawing xl/drawings/drawing1.xml\n"},
        {"xl/broken.xml", ""},
        {"xl/worksheets/sheet2.xml", ""},
    };
    // A relationships part without markup gives an empty list, just like one that does not exist,
    // so neither is an error.
    for (const auto& [part, want] : cases) {
        const auto rels = package.rels(part);
        ASSERT_TRUE(rels) << rels.error().display();
        EXPECT_EQ(show(*rels), want) << part;
    }
}

TEST(Package, XmlPartsParseWithTheirNameInErrors) {
    const auto bytes = zip_parts({{"xl/a.xml", "<a><b/></a>"}, {"xl/bad.xml", "<?xml version=\"1.0\"?>"}});
    Package package = opened(bytes);
    const auto good = package.read_xml("XL/A.XML");
    ASSERT_TRUE(good && *good);
    EXPECT_EQ((*good)->children.size(), 1u);

    // An absent part is a success holding nothing, unlike a part that is there but does not parse.
    const auto absent = package.read_xml("xl/none.xml");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(*absent);

    const auto bad = package.read_xml("xl/bad.xml");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(), "the file contains invalid XML: xl/bad.xml: no root element");
}

TEST(Package, ArchiveFailuresAreZipErrors) {
    // It starts with the letters of a zip signature but is too short to hold an end record, so
    // opening has to fail.
    const std::vector<std::uint8_t> junk = {'P', 'K', 'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
    const auto not_zip = Package::open(junk);
    ASSERT_FALSE(not_zip);
    EXPECT_EQ(not_zip.error().kind, IoError::Kind::Zip);
    EXPECT_TRUE(not_zip.error().display().starts_with("the file is not a valid zip package: "));
    EXPECT_FALSE(not_zip.error().detail.empty());

    // An end record claiming billions of entries over one: refused before anything
    // the size of the claim is allocated.
    const auto claiming = forge_zip({{.name = "a.xml", .data = "x"}}, 4'000'000'000u);
    const auto claim = Package::open(claiming);
    ASSERT_FALSE(claim);
    // Either kind will do, because the test does not fix whether libzip or the entry limit turns
    // the claim down first.
    EXPECT_TRUE(claim.error().kind == IoError::Kind::Zip || claim.error().kind == IoError::Kind::TooLarge);

    // Both faults sit in single entries, so the archive itself opens and the errors appear only on
    // reading. Flag bit 0 marks an entry as encrypted.
    const auto bytes = forge_zip({
        {.name = "crc.xml", .data = "<a/>", .crc = 1234},
        {.name = "locked.xml", .data = "secret", .flags = 1},
    });
    Package package = opened(bytes);
    const auto crc = package.read_limited("CRC.xml", MAX_PART);
    ASSERT_FALSE(crc);
    // The error names the part as the caller spelled it, not as the archive stores it.
    EXPECT_EQ(zip_subject(crc.error()), "CRC.xml");
    const auto locked = package.read_limited("locked.xml", MAX_PART);
    ASSERT_FALSE(locked);
    EXPECT_EQ(zip_subject(locked.error()), "locked.xml");
    EXPECT_EQ(package.read_total(), 0u);

    // Streamed, the failed check comes at the end of the data and wins over the
    // well-formed text handed out before it.
    auto stream = package.read_stream("crc.xml", MAX_PART);
    // Opening the stream succeeds, since a checksum can be judged only once all the data has been
    // read.
    ASSERT_TRUE(stream && *stream);
    const auto parsed = xml::parse(**stream);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(zip_subject(parsed.error()), "crc.xml");
    auto unread = package.read_stream("crc.xml", MAX_PART);
    ASSERT_TRUE(unread && *unread);
    // With nothing read beforehand, finish() must still report the false checksum, so a consumer
    // that stops early can learn of it.
    const auto finished = (*unread)->finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(zip_subject(finished.error()), "crc.xml");
    EXPECT_EQ(package.read_total(), 0u);
}

TEST(Package, DeflatedEntriesThatLieAreRefusedAsStreamed) {
    // Small deflated parts inflate in one piece; a false CRC or size must still be caught.
    std::string text;
    for (int i = 0; text.size() < 5000; ++i) text += "<c r=\"A" + std::to_string(i) + "\"/>";
    const auto clean = zip_parts({{"x.xml", text}});
    // Reads four bytes, lowest first, as zip headers store numbers; at + 3 must lie inside the
    // buffer.
    auto le32 = [](const std::vector<std::uint8_t>& bytes, std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    // Each header field is written twice, in the local header and the central directory.
    auto patched = [&](std::uint32_t was, std::uint32_t now) {
        auto bytes = clean;
        int found = 0;
        for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
            if (le32(bytes, at) != was) continue;
            for (int k = 0; k < 4; ++k) bytes[at + k] = std::uint8_t(now >> (8 * k));
            ++found;
        }
        // A third match would mean the value also occurs by chance elsewhere, and the patch would
        // have damaged unrelated bytes.
        EXPECT_EQ(found, 2);
        return bytes;
    };
    // The first local header starts at byte 0, and its signature, version, flags, method, time and
    // date take 4 + 2 + 2 + 2 + 2 + 2 = 14 bytes before the checksum.
    constexpr std::size_t LOCAL_CRC = 14;

    // The unpatched archive must read back in full, so the refusals below can come only from the
    // patched fields.
    Package whole = opened(clean);
    EXPECT_EQ(read(whole, "x.xml"), text);

    const auto false_crc = patched(le32(clean, LOCAL_CRC), le32(clean, LOCAL_CRC) ^ 1);
    Package bad_crc = opened(false_crc);
    const auto refused = bad_crc.read_limited("x.xml", MAX_PART);
    ASSERT_FALSE(refused);
    EXPECT_EQ(zip_subject(refused.error()), "x.xml");

    // The loop above stops at 5012 bytes, so the entry now declares 10 bytes for data that
    // inflates to far more.
    const auto short_size = patched(static_cast<std::uint32_t>(text.size()), 10);
    Package lying = opened(short_size);
    EXPECT_EQ(read(lying, "x.xml"), "the file is too large: x.xml expands past the 10 bytes its archive entry declares");
    EXPECT_EQ(lying.read_total(), 0u);
}
