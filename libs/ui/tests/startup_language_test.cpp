#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "orlith_ui/i18n/startup.h"
#include "orlith_ui/ui_state_json.h"

using orlith_ui::i18n::Language;

TEST(StartupLanguage, SavedCodeOverLocaleOverEnglishUnlessPrefsAreOff) {
    struct Case {
        bool no_prefs;
        std::optional<std::string_view> ui_json;  // none: no file
        std::string_view locale;
        Language language;
    };
    const Case cases[] = {
        {false, std::nullopt, "fr_FR.UTF-8", Language::French},
        {false, std::nullopt, "", Language::English},
        {false, std::nullopt, "C", Language::English},
        {false, R"({"language": "fr"})", "ja_JP.UTF-8", Language::French},
        {false, R"({"language": "PT-br", "dark": true})", "de_DE", Language::Portuguese},
        // A "language" that names nothing leaves the locale's choice.
        {false, R"({"language": 7})", "ko_KR", Language::Korean},
        {false, R"({"language": null})", "ko_KR", Language::Korean},
        {false, R"({"language": "xx"})", "ko_KR", Language::Korean},
        {false, R"({"language": "xx"})", "", Language::English},
        {false, R"({"dark": true})", "cs_CZ", Language::Czech},
        // A file that is no interface state is not read at all.
        {false, R"({"language": "fr", "dark": 3})", "cs_CZ", Language::Czech},
        {false, R"({"language": "fr")", "cs_CZ", Language::Czech},
        {true, R"({"language": "fr"})", "ja_JP", Language::English},
        {true, std::nullopt, "ja_JP", Language::English},
    };
    for (const Case& c : cases) {
        std::optional<Language> saved;
        if (c.ui_json)
            if (const auto file = orlith_ui::read_ui_state(*c.ui_json)) saved = file->named_language;
        EXPECT_EQ(orlith_ui::i18n::startup_language(c.no_prefs, saved, c.locale), c.language)
            << c.no_prefs << " " << c.ui_json.value_or("(no file)") << " " << c.locale;
    }
}
