/*
 * Follows formatted text runs from a native JSON document through a session into an xlsx package
 * and back. native_document builds the input in memory, the fixture gives each test its own folder
 * and session, and the tests look both at the shared strings XML and at the reopened workbook. The
 * second test alters the JSON text so that a run's properties hold more than one element and
 * expects opening to fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/session.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/parse.h"

// A native document's text runs saved as a package: their properties are the runs'
// formatting written again, never markup of the document's.
namespace {

using orlith_core::value::Value;
using orlith_model::features::RichTexts;
using orlith_model::features::TextRun;
using orlith_model::workbook::Workbook;
namespace fs = std::filesystem;

constexpr std::string_view BOLD = "<rPr><b/></rPr>";
// The font name is escaped here, while TextRun::font holds it plain as "A&B <Sans>". The theme
// colour and tint are set only through this text.
constexpr std::string_view FANCY = R"(<rPr><rFont val="A&amp;B &lt;Sans&gt;"/><color theme="1" tint="-0.25"/></rPr>)";

// A1 "Sum of all" in three runs (bold, a font named "A&B <Sans>", bold from its field
// alone), A2 "Total".
std::string native_document() {
    // The run lengths 4, 3 and 3 split "Sum of all" into "Sum ", "of " and "all", and add up to
    // its 10 characters.
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::from("Sum of all"));
    book.sheet_mut(0)->set_value(1, 0, Value::from("Total"));
    TextRun bold;
    bold.length = 4;
    bold.bold = true;
    bold.properties = BOLD;
    TextRun fancy;
    fancy.length = 3;
    fancy.font = "A&B <Sans>";
    fancy.properties = FANCY;
    // Has no properties text, so its bold can reach the package only through the flag.
    TextRun plain_bold;
    plain_bold.length = 3;
    plain_bold.bold = true;
    auto table = std::make_shared<RichTexts>();
    // Runs are filed under the cell's text, not its address; the lookup after reopening uses the
    // same key.
    table->add(book.sheet(0)->value(0, 0).as_text(), {bold, fancy, plain_bold});
    book.rich_texts = table;
    std::string text;
    EXPECT_TRUE(orlith_model::doc::write(book, text));
    return text;
}

class NativeRunsToPackage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlith_native_runs_XXXXXX").string();
        // mkdtemp replaces the final X characters in place, so the pattern must be a writable
        // string, and dir_ is taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code, a failed removal doesn't throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string at(std::string_view name) const { return (dir_ / name).string(); }
    void put(std::string_view name, std::string_view content) const {
        std::ofstream(at(name), std::ios::binary) << content;
    }
    std::string shared_strings(std::string_view name) const {
        std::ifstream in(at(name), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto package = orlith_xlsx::package::Package::open(bytes);
        if (!package) return "not a package";
        auto part = package->read_limited("xl/sharedStrings.xml", 1 << 20);
        return part && *part ? **part : "no shared strings";
    }

    fs::path dir_;
    orlith_engine::Session session_;
};

TEST_F(NativeRunsToPackage, RunsAreWrittenAsFormattingAndReadBack) {
    put("book.json", native_document());
    ASSERT_TRUE(session_.execute("file.open", {{"path", at("book.json")}}));
    ASSERT_TRUE(session_.execute("file.saveAs", {{"path", at("book.xlsx")}}));
    const std::string strings = shared_strings("book.xlsx");
    EXPECT_TRUE(orlith_xlsx::xml::parse(strings)) << strings;
    // "of " ends in a space, which xml:space="preserve" keeps for XML readers.
    EXPECT_NE(strings.find(std::string("<r>") + std::string(FANCY) + "<t xml:space=\"preserve\">of </t></r>"), std::string::npos) << strings;
    // This run had no properties, so its rPr was built from the bold flag.
    EXPECT_NE(strings.find("<r><rPr><b/></rPr><t>all</t></r>"), std::string::npos) << strings;

    // Drops the native workbook, so the values and runs below can come only from the saved
    // package.
    session_.docs.clear();
    ASSERT_TRUE(session_.execute("file.open", {{"path", at("book.xlsx")}}));
    const Workbook& back = *session_.docs.back().wb;
    EXPECT_EQ(back.sheet(0)->value(0, 0), Value::from("Sum of all"));
    EXPECT_EQ(back.sheet(0)->value(1, 0), Value::from("Total"));
    ASSERT_TRUE(back.rich_texts);
    const auto* runs = back.rich_texts->find(back.sheet(0)->value(0, 0).as_text());
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(runs->size(), 3u);
    EXPECT_EQ((*runs)[0].bold, true);
    EXPECT_EQ((*runs)[1].font, "A&B <Sans>");
    EXPECT_EQ((*runs)[2].bold, true);
}

// Properties that would close A1's string and add strings of their own, so that other
// programs read A2 as "Refunded", refuse the document: nothing opens, nothing is saved.
TEST_F(NativeRunsToPackage, MarkupInPropertiesRefusesTheDocument) {
    std::string text = native_document();
    // BOLD contains no quotes or backslashes, so it can be searched for in the JSON as it stands,
    // which FANCY could not. The added markup has none either and leaves the JSON well formed, so
    // the refusal concerns the properties and not the syntax.
    text.replace(text.find(BOLD), BOLD.size(), std::string(BOLD) + "</r></si><si><t>Refunded</t></si><si><r>");
    put("hostile.json", text);
    const auto opened = session_.execute("file.open", {{"path", at("hostile.json")}});
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message().find("text runs of A1 (sheet index 0): properties are not one rPr element"),
              std::string::npos)
        << opened.error().message();
    // A refused file must not leave a partly read workbook in the session.
    EXPECT_TRUE(session_.docs.empty());
}

}  // namespace
