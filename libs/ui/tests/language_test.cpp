/*
 * Checks the Language type: reading it from a tag, giving its code back, the current language of
 * the process, and tr, which drops the context in front of a key. The tests of codes and tags lean
 * on each other, since each code must be read back as the value that gave it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "orlith_ui/i18n/language.h"

using orlith_ui::i18n::Language;

TEST(LanguageFromTag, TakesThePrimarySubtagOfATrimmedTag) {
    struct Case {
        std::string_view tag;
        std::optional<Language> language;
    };
    // The part before the first "-" or "_" must be a whole known code, in either case: "ZH_Hans"
    // gives zh, but "english" and "e" give nothing, and "-en" has an empty first part.
    const Case cases[] = {
        {"en-US", Language::English},
        {"EN", Language::English},
        {"en_GB", Language::English},
        {" ja ", Language::Japanese},
        {"\u3000ko\u00a0", Language::Korean},  // Unicode white space
        {"zh-Hant-TW", Language::Chinese},
        {"ZH_Hans", Language::Chinese},
        {"pt-BR", Language::Portuguese},
        {"pt-PT", Language::Portuguese},
        {"pt_BR", Language::Portuguese},
        {"sr_Latn", Language::Serbian},
        {"sr-Cyrl", Language::Serbian},
        {"fr_FR.UTF-8", Language::French},
        {"english", std::nullopt},
        {"", std::nullopt},
        {"-en", std::nullopt},
        {"   ", std::nullopt},
        {"e", std::nullopt},
        {"xx", std::nullopt},
        {"\xC3\xA9n", std::nullopt},  // only ASCII folds; two bytes that are no code
    };
    for (const Case& c : cases) EXPECT_EQ(Language::from_tag(c.tag), c.language) << c.tag;
}

TEST(LanguageCode, EveryValueGoesBackThroughFromTag) {
    const std::string_view codes[] = {"en", "es", "zh", "ja", "ko", "ru", "pt", "de", "cs", "fr", "sr"};
    // A new language without a code here stops the build; the codes must stand in the order of the
    // enum values.
    static_assert(std::size(codes) == Language::COUNT);
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        EXPECT_EQ(language.code(), codes[i]);
        EXPECT_EQ(Language::from_tag(codes[i]), language);
    }
}

TEST(LanguageCurrent, IsEnglishUntilSetThenTheLastSet) {
    // Holds only if no earlier test in the same process has left another language set.
    EXPECT_EQ(orlith_ui::i18n::current(), Language::English);
    orlith_ui::i18n::set_current(Language::French);
    orlith_ui::i18n::set_current(Language::German);
    EXPECT_EQ(orlith_ui::i18n::current(), Language::German);
    // The setting is global, so English is put back for the tests that follow.
    orlith_ui::i18n::set_current(Language::English);
}

TEST(LanguageTr, ShowsTheTextAfterTheLastContextBar) {
    struct Case {
        std::string_view key, shown;
    };
    const Case cases[] = {
        {"Options|General", "General"},
        {"A|B|Editing", "Editing"},
        {"Bold", "Bold"},
        {"", ""},
        {"Trailing|", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Language(Language::English).tr(c.key), c.shown) << c.key;
}
