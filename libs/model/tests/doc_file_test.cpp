/*
 * Tests saving and opening workbooks on disk against the in-memory text form, which serves as the
 * reference. A fixture gives each test its own temporary folder. A large workbook must produce the
 * same bytes both ways, a document with no sheets must open as a new workbook, and failures must
 * carry either the path or the reader's position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "json_forms.h"
#include "orlith_model/doc/file.h"
#include "orlith_model/doc/workbook.h"

namespace fs = std::filesystem;
namespace doc = orlith_model::doc;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;

namespace {

// A fresh folder for each test, removed with all it holds.
class DocFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the path must be a writable string,
        // and it holds the real folder name only after the call.
        std::string name = (fs::temp_directory_path() / "orlith-doc-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir_, ignored);
    }

    static void put(const fs::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test opens the path. Binary mode keeps line endings as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// A failed write is recorded but does not stop the test; the caller then compares whatever text
// was produced.
std::string text_of(const Workbook& book) {
    std::string out;
    EXPECT_TRUE(doc::write(book, out));
    return out;
}

// Called once before saving and again after opening, so the second call yields an equal style
// built separately.
Style bold() {
    Style s;
    s.font.bold = true;
    return s;
}

TEST_F(DocFile, SavesAndOpensTheSameBytesAsTheTextForms) {
    // Several megabytes: the writer hands on many buffers and the reader lets mapped pages go.
    Workbook book = Workbook::make();
    const auto bold_id = book.styles.intern(bold());
    auto& cells = book.sheet_mut(0)->cells;
    // Columns 0, 3, 6 and 9 hold text with a quote, which the writer must escape; the others hold
    // mostly fractional numbers. Column 9 is also bold, so a style id other than the default is
    // saved.
    for (std::uint32_t r = 0; r < 3000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c)
            cells.set(r, c, Cell{c % 3 == 0 ? Value::from("t\"" + std::to_string(r)) : Value::number(r * 0.37 + c), {},
                                 c == 9 ? bold_id : 0});
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Two"));
    const std::string text = text_of(book);
    // Guards the purpose of the test: below 5 MiB the saved text might no longer be long enough to
    // pass through many buffers.
    ASSERT_GT(text.size(), std::size_t{5} << 20);

    const fs::path path = dir_ / "book.json";
    ASSERT_TRUE(doc::save_file(book, path));
    // Comparing bytes, not just reopening, catches a buffer that is lost, repeated or written out
    // of order.
    EXPECT_EQ(get(path), text);

    auto opened = doc::open_file(path);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(text_of(*opened), text);
    // The style index is rebuilt: interning a listed style finds it.
    EXPECT_EQ(opened->styles.intern(bold()), bold_id);
}

TEST_F(DocFile, OpensADocumentWithoutSheetsAsANewWorkbook) {
    const std::string golden = get(fs::path(ORLITH_TESTS_DIR) / "golden" / "workbook_new.json");
    // Only the sheet list differs from the stored new workbook, so writing the opened one must
    // give that text back in full.
    put(dir_ / "none.json", orlith_model::testing::with_key(golden, "sheets", "[]"));
    const auto opened = doc::open_file(dir_ / "none.json");
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(text_of(*opened), golden);
}

TEST_F(DocFile, FailuresNameTheFileOrTheReadersPosition) {
    put(dir_ / "empty.json", "");
    put(dir_ / "object.json", "{}");
    // System failures start with the path, while parse failures give only line and column. An
    // empty file is opened successfully and fails in the reader, at column 0; for "{}" the missing
    // field is noticed at the closing brace, column 2.
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {dir_ / "missing.json", (dir_ / "missing.json").string() + ": No such file or directory"},
        {dir_ / "empty.json", "EOF while parsing a value at line 1 column 0"},
        {dir_ / "object.json", "missing field `sheets` at line 1 column 2"},
    };
    for (const auto& c : cases) {
        const auto opened = doc::open_file(c.path);
        ASSERT_FALSE(opened) << c.message;
        EXPECT_EQ(opened.error(), c.message);
    }

    // The parent folder does not exist, and saving reports that instead of creating it.
    const fs::path nowhere = dir_ / "gone" / "book.json";
    const auto saved = doc::save_file(Workbook::make(), nowhere);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), nowhere.string() + ": No such file or directory");
}

}  // namespace
