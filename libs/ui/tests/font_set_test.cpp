/*
 * Builds font sets from a made-up file tree and checks which font each family lists, in what
 * order, what was loaded and what was logged. FakeFontFiles maps each candidate path to the bytes
 * of an installed font, so a test sets what a machine has without touching its font folders, and
 * comparing bytes shows which file was picked. The set under test maps family names to lists of
 * font names, and font names to data; a name belongs in a list only if its data was loaded. The
 * fixture empties the shared log before each test, and the log's take() both returns and clears
 * the messages, so a second call sees just what came after the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_font_files.h"
#include "orlith_ui/fonts.h"
#include "orlith_ui/theme/font_set.h"
#include "theme_log.h"

namespace theme = orlith_ui::theme;
using orlith_ui::gui::FontSet;
using orlith_ui::i18n::Language;
using Names = std::vector<std::string>;

namespace {

// These paths play two parts: as the first argument of link() they are a place in the made-up
// tree, as the second the installed file whose bytes go there.
const std::string SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const std::string MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// The trailing slash matters, as file names are appended directly.
const std::string NOTO = "/usr/share/fonts/opentype/noto/";

// Makes file contents from text, with no terminating zero; used for files that exist but hold no
// font.
std::vector<std::byte> text_bytes(std::string_view text) {
    std::vector<std::byte> bytes;
    for (char c : text) bytes.push_back(std::byte(c));
    return bytes;
}

class FontSetTest : public testing::Test {
protected:
    // Without the real DejaVu bytes nothing can be loaded, so the test is skipped, not failed.
    // GTEST_SKIP leaves SetUp at once and the test body does not run, so the log needs no clearing
    // on that path.
    void SetUp() override {
        if (FakeFontFiles::installed_bytes(SANS).empty()) GTEST_SKIP() << "DejaVu fonts are not installed";
        log_.take();
    }

    // A Linux machine with every named family and the CJK collection.
    static FakeFontFiles full_tree() {
        // The paths share a few real fonts between them. What counts is the path; the bytes differ
        // just enough to tell some candidates apart.
        FakeFontFiles files;
        files.link(SANS, SANS)
            .link(SANS_BOLD, SANS_BOLD)
            .link(SERIF, SERIF)
            .link(MONO, MONO)
            .link("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", SERIF)
            .link("/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf", SANS_BOLD)
            .link("/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf", SERIF)
            .link("/usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf", SANS_BOLD)
            .link(NOTO + "NotoSansCJK-Regular.ttc", MONO)
            // A later candidate of "sys-symbols", after the path that "sys-hebrew" took.
            .link("/usr/local/share/fonts/DejaVuSans.ttf", SANS);
        return files;
    }

    // The reference points into bytes the set holds, so the set must outlive it. A name without
    // data makes at() throw, which fails the test.
    static const std::vector<std::byte>& bytes_of(const FontSet& set, const std::string& name) {
        return *set.font_data.at(name).bytes;
    }

    ThemeLog& log_ = ThemeLog::installed();
};

// A family starts with its own face, then the built-in proggy-clean, then sys-cell, then the
// script fallbacks. The cell families already start with a cell face and do not list sys-cell a
// second time after the built-in font.
TEST_F(FontSetTest, NamedFamiliesFallBackToTheCellFontThenTheScripts) {
    const FontSet set = theme::font_definitions_with(Language::English, {}, full_tree());
    const Names fallbacks = {"sys-cjk-han-zh", "sys-hebrew"};
    const auto with_fallbacks = [&](Names head) {
        head.insert(head.end(), fallbacks.begin(), fallbacks.end());
        return head;
    };
    EXPECT_EQ(set.families.at("ui"), with_fallbacks({"sys-ui", "proggy-clean", "sys-cell"}));
    EXPECT_EQ(set.families.at("ui-bold"), with_fallbacks({"sys-ui-bold", "proggy-clean", "sys-cell"}));
    EXPECT_EQ(set.families.at("serif"), with_fallbacks({"sys-serif", "proggy-clean", "sys-cell"}));
    EXPECT_EQ(set.families.at("mono"), with_fallbacks({"sys-mono", "proggy-clean", "sys-cell"}));
    for (const char* cell : {"cell", "cell-bold", "cell-italic", "cell-bold-italic"}) {
        EXPECT_EQ(set.families.at(cell), with_fallbacks({"sys-" + std::string(cell), "proggy-clean"})) << cell;
    }
    EXPECT_EQ(set.proportional, set.families.at("ui"));
    // The toolkit's own monospace list stays at the built-in font although a mono file is on disk;
    // that file is reached through the "mono" family.
    EXPECT_EQ(set.monospace, Names{"proggy-clean"});
    // Hangul and the symbols reach paths already loaded for an earlier fallback.
    EXPECT_FALSE(set.font_data.contains("sys-cjk-hangul"));
    // The search for symbols ends at the path Hebrew already took. It does not move on to the copy
    // under /usr/local, which is there and readable, so the result is no entry and not a
    // duplicate.
    EXPECT_FALSE(set.font_data.contains("sys-symbols"));
    EXPECT_FALSE(set.font_data.contains("sys-cjk-han-ja"));
    EXPECT_EQ(bytes_of(set, "sys-hebrew"), FakeFontFiles::installed_bytes(SANS));
    // A candidate that is not on disk is passed over silently; only a file that exists and cannot
    // be read is worth a message.
    EXPECT_TRUE(log_.take().empty());

    for (const auto& [family, list] : set.families) {
        for (const std::string& name : list) EXPECT_TRUE(set.font_data.contains(name)) << family << ' ' << name;
    }
    // Building the set also binds the family names process-wide. Names of single fonts, such as
    // "sys-ui", are not families and stay unbound.
    for (const char* family : {"ui", "ui-bold", "cell", "cell-bold", "cell-italic", "cell-bold-italic", "serif", "mono"}) {
        EXPECT_TRUE(orlith_ui::fonts::is_bound(family)) << family;
    }
    EXPECT_FALSE(orlith_ui::fonts::is_bound("sys-ui"));
    EXPECT_FALSE(orlith_ui::fonts::is_bound("fnt:Calibri:nn"));
}

// One collection file serves several scripts, but a path is loaded for one fallback only, so the
// Han family that comes first claims it. For Japanese that is sys-cjk-han-ja; the Chinese family
// then meets the taken path and is left out, without trying the wqy file further down its list.
TEST_F(FontSetTest, TheLanguageDecidesWhichHanFamilyTakesTheSharedCollection) {
    struct Case {
        Language language;
        std::string loaded, absent;
    };
    const Case cases[] = {
        {Language::Japanese, "sys-cjk-han-ja", "sys-cjk-han-zh"},
        {Language::English, "sys-cjk-han-zh", "sys-cjk-han-ja"},
        {Language::Korean, "sys-cjk-han-zh", "sys-cjk-han-ja"},
    };
    for (const Case& c : cases) {
        // The wqy file comes after the collection in the Chinese list and is never reached.
        FakeFontFiles files;
        files.link(NOTO + "NotoSansCJK-Regular.ttc", SANS).link(NOTO + "wqy-microhei.ttc", SERIF);
        const FontSet set = theme::font_definitions_with(c.language, {}, files);
        EXPECT_EQ(set.families.at("ui"), (Names{"proggy-clean", c.loaded})) << c.language.code();
        EXPECT_FALSE(set.font_data.contains(c.absent)) << c.language.code();
        EXPECT_FALSE(set.font_data.contains("sys-cjk-hangul")) << c.language.code();
    }
}

// Here the two Han families have a file each, so both load and only their order depends on the
// language. The order matters because both can cover the same characters and the earlier one in
// the list is asked first.
TEST_F(FontSetTest, JapaneseListsItsHanFamilyFirst) {
    FakeFontFiles files;
    files.link(NOTO + "NotoSansCJKjp-Regular.otf", SANS).link(NOTO + "NotoSansCJKsc-Regular.otf", SERIF);
    EXPECT_EQ(theme::font_definitions_with(Language::Japanese, {}, files).families.at("ui"),
              (Names{"proggy-clean", "sys-cjk-han-ja", "sys-cjk-han-zh"}));
    EXPECT_EQ(theme::font_definitions_with(Language::Spanish, {}, files).families.at("ui"),
              (Names{"proggy-clean", "sys-cjk-han-zh", "sys-cjk-han-ja"}));
}

TEST_F(FontSetTest, MissingStyledFilesFallBackToTheRegularFaces) {
    FakeFontFiles files;
    files.link(SANS, SANS).link("/usr/local/share/fonts/carlito/Carlito-Regular.ttf", SERIF);
    const FontSet set = theme::font_definitions_with(Language::English, {}, files);
    EXPECT_EQ(set.families.at("ui-bold"), (Names{"sys-ui", "proggy-clean", "sys-cell", "sys-hebrew"}));
    EXPECT_EQ(set.families.at("cell-italic"), (Names{"sys-cell", "proggy-clean", "sys-hebrew"}));
    EXPECT_EQ(set.families.at("serif"), (Names{"proggy-clean", "sys-cell", "sys-hebrew"}));
}

// All eight families must exist and be bound even on a bare machine, so text asking for "ui-bold"
// still finds a font.
TEST_F(FontSetTest, WithNothingOnDiskEveryFamilyHoldsTheBuiltInFont) {
    const FontSet set = theme::font_definitions_with(Language::English, {}, FakeFontFiles());
    EXPECT_EQ(set.families.size(), 8u);
    for (const auto& [family, list] : set.families) EXPECT_EQ(list, Names{"proggy-clean"}) << family;
    EXPECT_EQ(set.font_data.size(), 1u);
    EXPECT_TRUE(orlith_ui::fonts::is_bound("ui-bold"));
}

// Only paths are built here, so the test needs no installed fonts and no fixture. A variable that
// is not valid UTF-8 counts as unset: 0xff can never occur in UTF-8, and 0xc3 lacks the byte that
// must follow it. The last case is a real U+FFFD in the folder name, which is valid and must be
// kept, so looking for replacement characters after decoding would be the wrong test.
TEST(FontFolders, ComeFromHomeAndWindirWhenTheyAreValidText) {
    struct Case {
        std::optional<std::string> home, windir;
        std::string home_path, first_chinese;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "/Library/Fonts/Carlito-Regular.ttf", "C:\\Windows\\Fonts\\msyh.ttc"},
        {"/home/ann", "D:\\W", "/home/ann/Library/Fonts/Carlito-Regular.ttf", "D:\\W\\Fonts\\msyh.ttc"},
        {"/home/\xff", "D:\\\xc3", "/Library/Fonts/Carlito-Regular.ttf", "C:\\Windows\\Fonts\\msyh.ttc"},
        {"/h\xef\xbf\xbd", std::nullopt, "/h\xef\xbf\xbd/Library/Fonts/Carlito-Regular.ttf",
         "C:\\Windows\\Fonts\\msyh.ttc"},
    };
    for (const Case& c : cases) {
        FakeFontFiles files;
        if (c.home) files.set_env("HOME", *c.home);
        if (c.windir) files.set_env("WINDIR", *c.windir);
        EXPECT_EQ(theme::home_fonts("Carlito-Regular.ttf", files), c.home_path);
        // The first fallback is the Chinese one and its first candidate lies in the Windows
        // folder, which makes it a handy probe for WINDIR.
        EXPECT_EQ(theme::fallback_faces(true, files).front().candidates.front().path, c.first_chinese);
    }
}

// Both files could serve as sys-ui. Getting the serif bytes proves that the Windows path was tried
// first, with its backslashes unchanged.
TEST_F(FontSetTest, AWindowsFolderFromTheEnvironmentIsTriedAsItIs) {
    FakeFontFiles files;
    files.set_env("WINDIR", "D:\\W").link("D:\\W\\Fonts\\segoeui.ttf", SERIF).link(SANS, SANS);
    const FontSet set = theme::font_definitions_with(Language::English, {}, files);
    EXPECT_EQ(bytes_of(set, "sys-ui"), FakeFontFiles::installed_bytes(SERIF));
}

TEST_F(FontSetTest, AnUnusableFileIsLoggedOnceAndTheNextCandidateTried) {
    // The first 2000 bytes still begin like a font, so a check of the signature alone would accept
    // them.
    std::vector<std::byte> truncated = FakeFontFiles::installed_bytes(SANS);
    truncated.resize(2000);
    struct Case {
        const char* what;
        theme::FontCandidate bad;
        std::vector<std::byte> bytes;
    };
    // An empty file exists and is therefore logged, unlike a missing one. 0x10000 has zero in its
    // low 16 bits, so code that looked at those alone would take it for face 0 and load the font.
    const Case cases[] = {
        {"not a font", {"/fonts/a.ttf", 0}, text_bytes("plain text, not a font at all")},
        {"cut short", {"/fonts/b.ttf", 0}, truncated},
        {"empty", {"/fonts/c.ttf", 0}, {}},
        {"face 1 of a single face", {"/fonts/d.ttf", 1}, FakeFontFiles::installed_bytes(SANS)},
        {"a variation instance", {"/fonts/e.ttf", 0x10000}, FakeFontFiles::installed_bytes(SANS)},
    };
    for (const Case& c : cases) {
        FakeFontFiles files;
        files.put(c.bad.path, c.bytes).link("/fonts/good.ttf", SERIF);
        // The missing path comes first to show that it adds no message: exactly one is expected,
        // for the bad file.
        const std::vector<theme::FontCandidate> candidates = {{"/fonts/missing.ttf", 0}, c.bad, {"/fonts/good.ttf", 0}};
        const std::optional<orlith_ui::gui::FontData> data = theme::try_load(candidates, files);
        ASSERT_TRUE(data) << c.what;
        EXPECT_EQ(*data->bytes, FakeFontFiles::installed_bytes(SERIF)) << c.what;
        EXPECT_EQ(log_.take(), Names{c.bad.path + " (face " + std::to_string(c.bad.index) +
                                     ") is not a font file the toolkit can read"})
            << c.what;
    }
}

// The damaged file precedes DejaVu Sans among the candidates for sys-ui. It starts with OTTO, the
// signature of OpenType fonts with CFF outlines, so more than the first four bytes must be
// checked.
TEST_F(FontSetTest, ADamagedFileInAFontFolderIsSkipped) {
    FakeFontFiles files = full_tree();
    files.put("/usr/share/fonts/truetype/cantarell/Cantarell-Regular.otf", text_bytes("OTTO damaged"));
    const FontSet set = theme::font_definitions_with(Language::English, {}, files);
    EXPECT_EQ(bytes_of(set, "sys-ui"), FakeFontFiles::installed_bytes(SANS));
    EXPECT_EQ(log_.take(), Names{"/usr/share/fonts/truetype/cantarell/Cantarell-Regular.otf (face 0) is not a font "
                                 "file the toolkit can read"});
}

// Two of the four fonts must go: one has bad bytes, the other asks for face 3 of a file with a
// single face. They are added with sys-ui first but reported with sys-cjk-han-zh first, in name
// order.
TEST_F(FontSetTest, FontsTheRasteriserCannotUseAreDroppedInNameOrder) {
    FontSet set = FontSet::defaults();
    const auto damaged = std::make_shared<const std::vector<std::byte>>(text_bytes("damaged"));
    const auto good = std::make_shared<const std::vector<std::byte>>(FakeFontFiles::installed_bytes(SANS));
    set.font_data["sys-ui"] = {damaged, 0, {}};
    set.font_data["sys-cell"] = {good, 0, {}};
    set.font_data["sys-cjk-han-zh"] = {good, 3, {}};
    set.families["ui"] = {"sys-ui", "proggy-clean", "sys-cell", "sys-cjk-han-zh"};
    // The proportional list is a copy of its own, so dropped names must be removed from it as well
    // as from the families.
    set.proportional = set.families["ui"];
    theme::drop_unparseable_fonts(set);
    EXPECT_EQ(log_.take(), (Names{"the toolkit cannot parse font sys-cjk-han-zh", "the toolkit cannot parse font sys-ui"}));
    EXPECT_EQ(set.families.at("ui"), (Names{"proggy-clean", "sys-cell"}));
    EXPECT_EQ(set.proportional, (Names{"proggy-clean", "sys-cell"}));
    EXPECT_EQ(set.font_data.size(), 2u);
}

// 13.5 is exact in a float, so plain equality shows that the size is passed on unrounded.
TEST(UiFont, NamesTheUiFamilyAtTheSize) {
    const orlith_ui::gui::FontId id = theme::ui_font(13.5f);
    EXPECT_EQ(id.family, "ui");
    EXPECT_EQ(id.size, 13.5f);
}

}  // namespace
