#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "orlith_ui/theme/font_set.h"

namespace theme = orlith_ui::theme;
using orlith_ui::i18n::Language;

namespace {

// The fonts scripts/setup installs, and the files the set must take from them.
std::map<std::string, std::string> expected_files(Language language) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::string carlito = "/usr/share/fonts/truetype/crosextra/";
    return {
        {"sys-ui", dejavu + "DejaVuSans.ttf"},
        {"sys-ui-bold", dejavu + "DejaVuSans-Bold.ttf"},
        {"sys-cell", carlito + "Carlito-Regular.ttf"},
        {"sys-cell-bold", carlito + "Carlito-Bold.ttf"},
        {"sys-cell-italic", carlito + "Carlito-Italic.ttf"},
        {"sys-cell-bold-italic", carlito + "Carlito-BoldItalic.ttf"},
        {"sys-serif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"},
        {"sys-mono", dejavu + "DejaVuSansMono.ttf"},
        {language == Language::Japanese ? "sys-cjk-han-ja" : "sys-cjk-han-zh",
         "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
        {"sys-thai", "/usr/share/fonts/truetype/tlwg/Garuda.ttf"},
        {"sys-hebrew", dejavu + "DejaVuSans.ttf"},
        {"sys-devanagari", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf"},
    };
}

TEST(SystemFonts, TheInstalledFontsResolveToTheExpectedFiles) {
    const theme::FontFiles& files = theme::system_font_files();
    for (const auto& [name, path] : expected_files(Language::English)) {
        if (files.read(path)) continue;
        // CI installs every one of them; elsewhere a missing file is no fault.
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") FAIL() << path << " is missing under CI";
        GTEST_SKIP() << path << " is not installed";
    }
    for (Language language : {Language::English, Language::Japanese}) {
        const orlith_ui::gui::FontSet set = theme::font_definitions_with(language, {}, files);
        const std::map<std::string, std::string> expected = expected_files(language);
        std::vector<std::string> names;
        for (const auto& [name, data] : set.font_data) {
            if (data.built_in()) continue;
            names.push_back(name);
            ASSERT_TRUE(expected.contains(name)) << name;
            EXPECT_EQ(*data.bytes, *files.read(expected.at(name))) << name;
            EXPECT_EQ(data.index, 0u) << name;
        }
        EXPECT_EQ(names.size(), expected.size()) << language.code();
        const std::string han = language == Language::Japanese ? "sys-cjk-han-ja" : "sys-cjk-han-zh";
        EXPECT_EQ(set.families.at("ui"),
                  (std::vector<std::string>{"sys-ui", "proggy-clean", "sys-cell", han, "sys-thai", "sys-hebrew",
                                            "sys-devanagari"}));
    }
}

}  // namespace
