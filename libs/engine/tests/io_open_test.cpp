/*
 * Checks how a file's name and bytes decide which reader opens it, and which messages and warnings
 * come back. Most tests run on a fixture that replaces the sniffer, the package readers and the
 * decryption with fakes, so a single leading byte picks the route and a password picks the
 * outcome. The last group uses the standard readers on real sample files to prove that they are
 * wired in. Messages are mostly compared in full, because they are what the user sees.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/io/file_kind.h"
#include "orlith_engine/io/open.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/sniff/sniff.h"

namespace {

using orlith_engine::io::Bytes;
using orlith_engine::io::FileKind;
using orlith_engine::io::Opened;
using orlith_engine::io::Readers;
using orlith_model::workbook::Workbook;
using orlith_xlsx::IoError;
using orlith_xlsx::crypto::DecryptError;
namespace io = orlith_engine::io;
namespace sniff = orlith_xlsx::sniff;

// The letter case of an extension does not matter, only the part after the last dot counts, and a
// trailing slash is ignored. A name that is nothing but a dot and an extension has no kind, and
// bytes that are not valid UTF-8 give none instead of failing.
TEST(FileKindTest, ExtensionNamesTheKind) {
    const std::vector<std::pair<std::string_view, std::optional<FileKind>>> cases = {
        {"A.XLSX", FileKind::Xlsx},      {"dir/report.tar.json", FileKind::Json}, {"b.vqjson", FileKind::Json},
        {"old.xlt", FileKind::Xls},      {"list.TXT", FileKind::Tsv},             {"page.htm/", FileKind::Html},
        {".vqjson", std::nullopt},       {".xlsx", std::nullopt},                 {"book.", std::nullopt},
        {"archive", std::nullopt},       {"data.xlsx2", std::nullopt},            {"dir/", std::nullopt},
        {"/", std::nullopt},             {"..", std::nullopt},                    {"", std::nullopt},
        {"x.\xff\xfe", std::nullopt},    {"x.xls\xc3\xa9", std::nullopt},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(io::from_path(path), kind) << path;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Bytes whose first byte is below 8 are sniffed as that class, other bytes as text and
// no bytes as unrecognised. Each fake records its call; text or a lone class byte fails.
class OpenTest : public ::testing::Test {
protected:
    // Starts from the standard readers and then overrides members, so whatever is not replaced
    // here still runs for real.
    OpenTest() {
        readers = Readers::standard();
        readers.sniff = [](Bytes b) -> std::uint8_t {
            if (b.empty()) return sniff::UNKNOWN;
            return b[0] < 8 ? b[0] : std::uint8_t{sniff::TEXT};
        };
        readers.read_xlsx = package("xlsx");
        readers.read_xls = package("xls");
        readers.read_xlsb = package("xlsb");
        readers.read_ods = package("ods");
        // Looks at the second byte only: "\x04rc4" is refused before any password matters, while
        // ENCRYPTED has an 'e' there and passes.
        readers.check_encryption = [](Bytes b) -> orlith_core::Result<void, DecryptError> {
            if (b.size() > 1 && b[1] == 'r') return DecryptError::unsupported("RC4");
            return {};
        };
        // The password chooses the result. "right" gives two bytes because the package fake
        // refuses a lone class byte, and "again" gives data that sniffs as encrypted once more.
        readers.decrypt = [](Bytes, std::string_view password) -> orlith_core::Result<std::vector<std::uint8_t>, DecryptError> {
            if (password == "right") return std::vector<std::uint8_t>{sniff::PACKAGE, 'p'};
            if (password == "again") return std::vector<std::uint8_t>{sniff::ENCRYPTED, 'p'};
            if (password == "rc4") return DecryptError::unsupported("RC4");
            if (password == "bad") return DecryptError::damaged("truncated EncryptionInfo");
            return DecryptError::wrong_password();
        };
    }

    // The returned reader keeps a pointer to the fixture, so it must not outlive the test object.
    // The call is noted before the content is checked, so failed reads are recorded too.
    std::function<Readers::Import(Bytes)> package(std::string name) {
        return [this, name](Bytes b) -> Readers::Import {
            calls.push_back(name);
            if (b.size() <= 1 || b[0] >= 8) return IoError::zip("no central directory");
            orlith_xlsx::read::Imported imported{Workbook::make(), {}};
            imported.report.warn(name + " warning 1");
            imported.report.warn(name + " warning 2");
            return imported;
        };
    }

    // Leaving out the password means that none was given, which is a different case from a wrong
    // one.
    orlith_core::Result<Opened> open(std::string_view path, std::string_view content,
                                     std::optional<std::string_view> password = std::nullopt) {
        const auto bytes = bytes_of(content);
        return io::open_bytes_with_password(path, bytes, password, readers);
    }

    Readers readers;
    // Names of the package readers in the order they ran; a test that opens several files clears
    // it in between.
    std::vector<std::string> calls;
};

// The length is given because the text begins with a zero byte: measured as a C string it would be
// empty. Eight is that byte plus seven letters.
constexpr std::string_view PACKAGE("\x00package", 8);
// Split in two because 'e' is a hex digit and would otherwise become part of the escape.
constexpr std::string_view ENCRYPTED = "\x04" "encrypted";

TEST_F(OpenTest, ContentChoosesThePackageReaders) {
    struct Case {
        std::string_view content;
        std::string_view reader;
    };
    const Case cases[] = {{{PACKAGE.data(), PACKAGE.size()}, "xlsx"},
                          {"\x01xlsb", "xlsb"},
                          {"\x02ods", "ods"},
                          {"\x05xls", "xls"}};
    for (const auto& c : cases) {
        calls.clear();
        // The name says CSV throughout, so only the content can have chosen the reader.
        const auto opened = open("export.csv", c.content);
        ASSERT_TRUE(opened) << c.reader << ": " << opened.error();
        EXPECT_EQ(calls, std::vector<std::string>{std::string(c.reader)});
        const std::string reader(c.reader);
        // Both warnings of the reader must arrive, in the order it gave them.
        EXPECT_EQ(opened->warnings, (std::vector<std::string>{reader + " warning 1", reader + " warning 2"}));
    }
}

// Empty content is not recognised, so the extension chooses the reader here. The path is quoted as
// given, folder and letter case included, and only .xlsx says "open" where the others say
// "import".
TEST_F(OpenTest, FailuresNameTheFileAndCarryTheReaderText) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"notes.xlsx", "We can't open 'notes.xlsx': the file is not a valid zip package: no central directory"},
        {"dir/table.xlsb", "We can't import 'dir/table.xlsb': the file is not a valid zip package: no central directory"},
        {"sheet.ODS", "We can't import 'sheet.ODS': the file is not a valid zip package: no central directory"},
    };
    for (const auto& [path, message] : cases) {
        const auto opened = open(path, "");
        ASSERT_FALSE(opened) << path;
        EXPECT_EQ(opened.error(), message);
    }
    // Text under an .xlsb name still goes to that package reader and fails there, whereas text
    // under an .xlsx name is read as delimited text in a later test.
    const auto text_as_xlsb = open("table.xlsb", "a,b\n");
    ASSERT_FALSE(text_as_xlsb);
    EXPECT_EQ(text_as_xlsb.error(), "We can't import 'table.xlsb': the file is not a valid zip package: no central directory");

    // First byte 6 marks a compound file without a workbook stream, which gets its own message in
    // place of a reader's error.
    const auto compound = open("old.xls", "\x06other");
    ASSERT_FALSE(compound);
    EXPECT_EQ(compound.error(),
              "'old.xls' is a legacy binary file but not an Excel workbook (no workbook stream). Plenara Zarara can't "
              "open it.");
}

TEST_F(OpenTest, TextCutToTheSheetSaysSo) {
    std::string wide = "a";
    // One field plus 16,384 more makes 16,385, one over the sheet's last column. The file must
    // still open, with a warning about the cut.
    for (int field = 0; field < 16'384; ++field) wide += ",b";
    const auto opened = open("wide.csv", wide + "\n");
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->warnings, std::vector<std::string>{std::string(orlith_xlsx::csv::TRUNCATED_WARNING)});
}

TEST_F(OpenTest, TextIsReadAsDelimitedAndNamedAfterTheFile) {
    const auto notes = open("notes.xlsx", "a;b\n1;2\n");
    ASSERT_TRUE(notes) << notes.error();
    // No package reader may have run, despite the .xlsx name.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(notes->workbook.sheet(0)->name, "notes");
    EXPECT_TRUE(notes->warnings.empty());

    // Holds both a semicolon and a tab, so the two names can be told apart by how they treat the
    // same bytes.
    const std::string_view tabbed = "a;b\tc\n1;2\t3\n";
    const auto csv = open("list.csv", tabbed);
    const auto txt = open("list.txt", tabbed);
    ASSERT_TRUE(csv && txt);
    EXPECT_TRUE(csv->workbook.csv_delimiter.has_value());
    // Only the .csv name makes the workbook remember a delimiter; the .txt file is split at tabs
    // without recording one.
    EXPECT_EQ(txt->workbook.csv_delimiter, std::nullopt);
    EXPECT_TRUE(txt->workbook.sheet(0)->cells.has(0, 1)) << "split at the tab";
    EXPECT_EQ(txt->workbook.sheet(0)->name, "list");

    // Without an extension the whole file name becomes the sheet name.
    const auto plain = open("README", "x,y\n");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->workbook.sheet(0)->name, "README");
}

TEST_F(OpenTest, JsonNamesGoToTheNativeDocument) {
    // The first byte is a class of its own to the fake sniffer, yet the .json name wins and the
    // JSON parser reports the error with its position.
    const auto broken = open("x.json", "\x07{");
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().starts_with("not a Plenara Zarara JSON workbook: ")) << broken.error();
    EXPECT_TRUE(broken.error().find(" at line 1 column ") != std::string::npos) << broken.error();

    Workbook empty = Workbook::make();
    empty.sheets.clear();
    std::string blank;
    ASSERT_TRUE(orlith_model::doc::write(empty, blank));
    // Makes sure the written document really has no sheets; otherwise the check for the added
    // sheet would prove nothing.
    ASSERT_NE(blank.find("\"sheets\": []"), std::string::npos) << blank.substr(0, 40);
    const auto opened = open("b.vqjson", blank);
    ASSERT_TRUE(opened) << opened.error();
    // A workbook without sheets is given one, named Sheet1, when it is opened.
    ASSERT_EQ(opened->workbook.sheets.size(), 1u);
    EXPECT_EQ(opened->workbook.sheet(0)->name, "Sheet1");
}

TEST_F(OpenTest, PasswordRoute) {
    const std::string encrypted(ENCRYPTED);
    // Each password leads the fake decryption to a different failure. With "again" the decrypted
    // bytes are themselves encrypted, which counts as damage and does not start a second round or
    // another question.
    const std::vector<std::pair<std::optional<std::string_view>, std::string_view>> failures = {
        {std::nullopt, "'x.xlsx' is password-protected. Enter its password to open it."},
        {"wrong", "The password is incorrect. Check that Caps Lock is off and try again."},
        {"rc4",
         "'x.xlsx' uses RC4 encryption, which Plenara Zarara can't open yet. Remove the password in Excel and try "
         "again."},
        {"bad", "We can't open 'x.xlsx': the encrypted file is damaged (truncated EncryptionInfo)."},
        {"again", "We can't open 'x.xlsx': the encrypted file is damaged (it holds another encrypted file)."},
    };
    for (const auto& [password, message] : failures) {
        const auto opened = open("x.xlsx", encrypted, password);
        ASSERT_FALSE(opened) << message;
        EXPECT_EQ(opened.error(), message);
    }
    // No password is passed, yet the answer is about the encryption and not a request for one:
    // support is checked first, so the user is not asked in vain.
    const auto unsupported = open("x.xlsx", "\x04rc4");
    ASSERT_FALSE(unsupported);
    EXPECT_TRUE(unsupported.error().starts_with("'x.xlsx' uses RC4 encryption")) << unsupported.error();

    const auto opened = open("x.xlsx", encrypted, "right");
    ASSERT_TRUE(opened) << opened.error();
    // The note about the lost password comes before the reader's own warnings.
    EXPECT_EQ(opened->warnings,
              (std::vector<std::string>{
                  "This workbook was password-protected. Plenara Zarara saves it without the password.",
                  "xlsx warning 1", "xlsx warning 2"}));

    // A password for a file that is not encrypted is ignored: only the reader's two warnings
    // remain, with no note about protection.
    const auto ignored = open("p.xlsx", PACKAGE, "unused");
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->warnings.size(), 2u);
}

// Characters that a sheet name can't hold are dropped and apostrophes at the ends are trimmed.
// Sheet1 stands in when nothing usable is left, when the name is History in either letter case, or
// when the bytes are not valid UTF-8. A leading dot alone does not start an extension, so
// ".hidden" stays whole.
TEST(RenameFirstSheetTest, StemBecomesAUsableSheetName) {
    // The limit is 31 characters, not bytes. The three characters of the accented word take 2 + 1
    // + 2 bytes, and 28 of the x's fill the rest, so 33 bytes are expected.
    const std::string forty = "\xc3\xa9t\xc3\xa9" + std::string(37, 'x');  // "été" and 37 x: 40 characters
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {"Q1: sales [final].csv", "Q1 sales final"},
        {"dir/History.csv", "Sheet1"},
        {"history.csv", "Sheet1"},
        {"'''.csv", "Sheet1"},
        {"'Budget'.csv", "Budget"},
        {"a*b?c.csv", "abc"},
        {".hidden", ".hidden"},
        {forty + ".csv", std::string_view(forty).substr(0, 2 + 2 + 1 + 28)},
        {"\xff\xfe.csv", "Sheet1"},
        {"/", "Sheet1"},
    };
    for (const auto& [path, name] : cases) {
        Workbook wb = Workbook::make();
        io::rename_first_sheet(wb, path);
        EXPECT_EQ(wb.sheet(0)->name, name) << path;
    }
}

}  // namespace

namespace {

// The real readers behind the seam: the wiring, not the readers, is under test.
TEST(OpenWithStandardReadersTest, TextAndAnEmptyPackage) {
    const auto text = bytes_of("a,b\n1,2\n");
    const auto opened = io::open_bytes_with_password("dir/data.csv", text, std::nullopt);
    ASSERT_TRUE(opened) << opened.error();
    const auto* sheet = opened->workbook.sheet(0);
    EXPECT_EQ(sheet->name, "data");
    ASSERT_TRUE(sheet->cells.get(1, 1));
    // Digits in the text arrive as a number, not as a string.
    EXPECT_EQ(sheet->cells.get(1, 1)->value, orlith_core::value::Value::number(2));
    EXPECT_EQ(opened->workbook.csv_delimiter, std::optional<std::uint8_t>(','));

    // No bytes at all must give an error that names the file. Only its beginning is compared,
    // because the rest is the real reader's own text.
    const auto empty = io::open_bytes_with_password("notes.xlsx", {}, std::nullopt);
    ASSERT_FALSE(empty);
    EXPECT_TRUE(empty.error().starts_with("We can't open 'notes.xlsx': the file is "))
        << empty.error();
}

TEST(OpenWithStandardReadersTest, PasswordProtectedPackage) {
    std::ifstream file(ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/agile_secret.xlsx", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A stream that could not be opened yields no bytes, so this catches a missing sample before
    // the password checks report something misleading.
    ASSERT_FALSE(bytes.empty());
    const std::pair<std::optional<std::string_view>, std::string_view> failures[] = {
        {std::nullopt, "'book.xlsx' is password-protected. Enter its password to open it."},
        {"Secret", "The password is incorrect. Check that Caps Lock is off and try again."},
    };
    for (const auto& [password, message] : failures) {
        const auto opened = io::open_bytes_with_password("book.xlsx", bytes, password);
        ASSERT_FALSE(opened) << message;
        EXPECT_EQ(opened.error(), message);
    }
    const auto opened = io::open_bytes_with_password("book.xlsx", bytes, "secret");
    ASSERT_TRUE(opened) << opened.error();
    ASSERT_EQ(opened->workbook.sheets.size(), 2u);
    EXPECT_EQ(opened->workbook.sheet(0)->name, "Values");
}

// A package encrypted with the password the format gives a file only protected against
// changes opens without asking for it.
TEST(OpenWithStandardReadersTest, ProtectedOnlyAgainstChangesOpensWithoutAsking) {
    std::ifstream file(ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/velvet_sweatshop.xlsx", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    const auto opened = io::open_bytes_with_password("book.xlsx", bytes, std::nullopt);
    ASSERT_TRUE(opened) << opened.error();
    ASSERT_EQ(opened->workbook.sheets.size(), 2u);
    EXPECT_EQ(opened->workbook.sheet(0)->name, "Values");
    ASSERT_FALSE(opened->warnings.empty());
    // The file opens without a question, but it was still encrypted, so the note about saving
    // without the password is due.
    EXPECT_EQ(opened->warnings.front(), "This workbook was password-protected. Plenara Zarara saves it without the password.");
    // A password that was given is not quietly replaced by the format's own one: if it is wrong,
    // opening fails.
    const auto wrong = io::open_bytes_with_password("book.xlsx", bytes, "secret");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "The password is incorrect. Check that Caps Lock is off and try again.");
}

TEST(OpenWithStandardReadersTest, OpenDocumentByContent) {
    std::ifstream file(ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/libreoffice_values.ods", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    // The .bin extension names no known kind, so the content alone has to lead to the OpenDocument
    // reader.
    const auto opened = io::open_bytes_with_password("values.bin", bytes, std::nullopt);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_GE(opened->workbook.sheets.size(), 1u);
}

TEST(OpenWithStandardReadersTest, BinaryWorkbookByContent) {
    std::ifstream file(ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/builder_sheets.xlsb", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    const auto opened = io::open_bytes_with_password("sheets.bin", bytes, std::nullopt);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->workbook.sheets.size(), 3u);
    ASSERT_FALSE(opened->warnings.empty());
    // The first warning tells the user that this reader brings in data only; just its start is
    // compared, so the remaining text may change.
    EXPECT_TRUE(opened->warnings[0].starts_with("XLSB data-only import")) << opened->warnings[0];
}

}  // namespace
