#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfb_builder.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx::sniff;
using orlith_xlsx::testing::build_cfb;
using orlith_xlsx::testing::CfbSpec;
using orlith_xlsx::testing::forge_zip;
using orlith_xlsx::testing::zip_parts;

namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A sample of n bytes: letters with `controls` control bytes (0x01) at the front.
std::vector<std::uint8_t> sample(std::size_t n, std::size_t controls) {
    std::vector<std::uint8_t> out(n, 'x');
    for (std::size_t i = 0; i < controls; ++i) out[i] = 0x01;
    return out;
}

std::vector<std::uint8_t> with(std::vector<std::uint8_t> b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
}

const std::string OFFICE_DOC =
    "<Relationship Id=\"r{}\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.bin\"/>";

std::vector<std::uint8_t> binary_package(int workbook_rels) {
    std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < workbook_rels; ++i) rels += std::string(OFFICE_DOC).replace(OFFICE_DOC.find("{}"), 2, std::to_string(i));
    rels += "</Relationships>";
    return zip_parts({{"[Content_Types].xml",
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-excel.main\"/></Types>"},
                      {"_rels/.rels", rels},
                      {"xl/workbook.bin", "x"}});
}

constexpr std::string_view ODS_TYPE = "application/vnd.oasis.opendocument.spreadsheet";

}  // namespace

TEST(Sniff, TextAndUnknownBytes) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint8_t kind;
    } cases[] = {
        {"empty", {}, UNKNOWN},
        {"one letter", bytes("a"), TEXT},
        {"one control byte", {0x01}, UNKNOWN},
        {"UTF-16 mark alone", {0xFF, 0xFE}, TEXT},
        {"big-endian mark", {0xFE, 0xFF, 0x00, 0x01}, TEXT},
        {"UTF-8 mark alone", {0xEF, 0xBB, 0xBF}, TEXT},
        {"white space only", bytes("\t\n\r\n\v\f"), TEXT},
        {"204 control bytes in 4,096", sample(4096, 204), TEXT},
        {"205 control bytes in 4,096", sample(4096, 205), UNKNOWN},
        {"a NUL in the sample", with(sample(5000, 0), 4095, 0), UNKNOWN},
        {"a NUL past the sample", with(sample(5000, 0), 4096, 0), TEXT},
        {"too short for the ZIP test", bytes("PK\x03"), UNKNOWN},
        {"compound signature alone", build_cfb({}).bytes, OTHER_COMPOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sniff(c.bytes), c.kind);
    }
}

TEST(Sniff, CompoundSignatureOnShortFilesIsOtherCompound) {
    const std::vector<std::uint8_t> signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (std::size_t n = 8; n < 32; ++n) {
        auto b = signature;
        b.resize(n, 0);
        EXPECT_EQ(sniff(b), OTHER_COMPOUND) << n;
    }
}

TEST(Sniff, ZipArchives) {
    const auto package = binary_package(1);
    const auto first_header = std::vector<std::uint8_t>(package.begin(), package.begin() + 40);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint8_t kind;
    } cases[] = {
        {"binary workbook", package, XLSB},
        {"two workbook relationships", binary_package(2), PACKAGE},
        {"no workbook relationship", binary_package(0), PACKAGE},
        {"cut after the first header", first_header, PACKAGE},
        {"OpenDocument spreadsheet", forge_zip({{.name = "mimetype", .data = std::string(ODS_TYPE)}}), ODS},
        {"mimetype in another case", forge_zip({{.name = "MimeType", .data = std::string(ODS_TYPE)}}), PACKAGE},
        {"another mimetype", forge_zip({{.name = "mimetype", .data = "application/vnd.oasis.opendocument.text"}}), PACKAGE},
        {"size not 46", forge_zip({{.name = "mimetype", .data = std::string(ODS_TYPE) + "\n"}}), PACKAGE},
        {"needs a password", forge_zip({{.name = "mimetype", .data = std::string(ODS_TYPE), .flags = 1}}), PACKAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sniff(c.bytes), c.kind);
    }
}

TEST(Sniff, CompoundFiles) {
    const struct {
        const char* what;
        CfbSpec spec;
        std::uint8_t kind;
    } cases[] = {
        {"workbook stream", {.root = {{"Workbook", "x"}}}, XLS},
        {"old book stream, any case", {.root = {{"BOOK", "x"}}}, XLS},
        {"workbook stream in a storage", {.root = {{"Sub", "", {{"Workbook", "x"}}, true}}}, OTHER_COMPOUND},
        {"encrypted package", {.root = {{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}}, ENCRYPTED},
        // An embedded password-protected object does not make the workbook encrypted.
        {"workbook with an embedded encrypted object",
         {.root = {{"Workbook", "x"}, {"MBD0001", "", {{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}, true}}},
         XLS},
        {"other", {.root = {{"Contents", "x"}}}, OTHER_COMPOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sniff(build_cfb(c.spec).bytes), c.kind);
    }
}
