/*
 * Checks how Language::tr looks up interface texts. A key may carry a context before a bar, which
 * takes part in the lookup but is never shown. Without an entry the text itself comes back, minus
 * that context.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "orlith_ui/i18n/language.h"

using orlith_ui::i18n::Language;

TEST(LanguageTr, FindsExactKeysOnlyAndShowsTheRestInEnglish) {
    struct Case {
        Language language;
        std::string_view text, shown;
    };
    const Case cases[] = {
        {Language::Japanese, "Options|General", "全般"},
        {Language::Japanese, "Options|Formulas", "Formulas"},  // no entry: the context goes
        {Language::German, "Options|Editing", "Bearbeiten"},
        {Language::Japanese, "Page {page} of {pages}", "{page} / {pages} ページ"},
        {Language::Japanese, "Sort &\nFilter", "並べ替えとフィルター"},
        {Language::Portuguese, "(unnamed)", "(sem nome)"},
        {Language::French, "(unnamed)", "(unnamed)"},
        {Language::Czech, "Cancel", "Zrušit"},
        {Language::Japanese, "Cancel", "キャンセル"},
        // Case, blanks and line ends are part of the key.
        {Language::Spanish, "home", "home"},
        {Language::Spanish, "Home ", "Home "},
        {Language::Japanese, "Format\nPane", "書式ウィンドウ"},
        {Language::Japanese, "Format Pane", "Format Pane"},
        {Language::Portuguese, "", ""},
        {Language::Portuguese, "a|b|", ""},
    };
    // For "a|b|" the context runs to the last bar, so nothing is left to show.
    for (const Case& c : cases) EXPECT_EQ(c.language.tr(c.text), c.shown) << c.language.code() << " " << c.text;
}

TEST(LanguageTr, HomeAndOkAcrossEveryLanguage) {
    const std::string_view home[] = {"Home", "Inicio", "开始", "ホーム", "홈", "Главная",
                                     "Página Inicial", "Start", "Domů", "Accueil", "Početna"};
    // The array is indexed by the numeric Language value, so its order must follow that
    // enumeration. A new language stops the build here until its word is added.
    static_assert(std::size(home) == Language::COUNT);
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        EXPECT_EQ(language.tr("Home"), home[i]) << language.code();
        EXPECT_EQ(language.tr("OK"), "OK") << language.code();
    }
}
