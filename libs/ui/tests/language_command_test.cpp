/*
 * Checks how language_command turns a command id and its JSON params into a language or an error
 * text, and how language_result names a language. The answer has two layers: an empty optional
 * means the command is not a language command, and the result inside tells whether the language
 * was known.
 */
#include <gtest/gtest.h>

#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/i18n/language_command.h"

using orlith_ui::i18n::Language;
using orlith_ui::i18n::language_command;

TEST(LanguageCommand, ChoosesTheLanguageOrFailsWithTheGivenText) {
    constexpr std::string_view hint = R"( (use "en", "es", "zh", "ja", "ko", "ru", "pt" or "cs"))";
    struct Case {
        std::string_view command, params;
        std::string_view result;  // the code chosen, or the failure without the hint
    };
    // "language" goes before "code" even when it is unusable: 5 beside "de" fails with an empty
    // name and does not fall back to "de". The quoted name comes back escaped.
    const Case cases[] = {
        {"app.language.set", R"({"code": "de"})", "de"},
        {"app.language.set", R"({"language": "PT-br"})", "pt"},
        {"app.language.set", R"({"language": "fr", "code": "de"})", "fr"},
        {"app.language.set", R"({"language": "sr"})", "sr"},
        {"app.language.set", R"({"language": 5, "code": "de"})", R"(unknown language "")"},
        {"app.language.set", R"({"language": null})", R"(unknown language "")"},
        {"app.language.set", R"({})", R"(unknown language "")"},
        {"app.language.set", R"(null)", R"(unknown language "")"},
        {"app.language.set", R"({"code": "english"})", R"(unknown language "english")"},
        {"app.language.set", R"({"language": "x\"y\\z\n"})", R"(unknown language "x\"y\\z\n")"},
        {"app.language.english", R"({})", "en"},
        {"app.language.japanese", R"(null)", "ja"},
    };
    for (const Case& c : cases) {
        const auto chosen = language_command(c.command, nlohmann::json::parse(c.params));
        ASSERT_TRUE(chosen.has_value()) << c.command;
        // Both branches compare with the same field, so a row that succeeds where it should fail
        // is caught too.
        if (chosen->ok()) {
            EXPECT_EQ(chosen->value().code(), c.result) << c.params;
        } else {
            EXPECT_EQ(chosen->error(), std::string(c.result) + std::string(hint)) << c.params;
        }
    }
    EXPECT_FALSE(language_command("app.language", nlohmann::json::object()).has_value());
}

TEST(LanguageCommand, ResultNamesTheCode) {
    EXPECT_EQ(orlith_ui::i18n::language_result(Language::Portuguese), nlohmann::json::parse(R"({"language": "pt"})"));
}
