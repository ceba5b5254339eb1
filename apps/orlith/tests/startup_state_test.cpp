/*
 * Checks three startup decisions: the language read from the locale variables, the language kept
 * in ui.json with the locale's as fallback, and the path of the updater program. The first two run
 * through tables of cases, and each file case gets its own folder, so no case sees another's
 * files. The updater test instead builds up one folder step by step, and each expectation depends
 * on what the steps before it left there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "orlith_ui/i18n/language.h"
#include "startup/locale_language.h"
#include "startup/state_files.h"
#include "startup/updater.h"
#include "temp_dir.h"

using orlith_ui::i18n::Language;

TEST(LocaleLanguage, IsTheFirstSetVariable) {
    struct Case {
        std::map<std::string, std::string> env;
        Language expected;
    };
    // An empty variable is passed over, but one set to "C" ends the search: LC_ALL "C" gives
    // English although LANG names French. In a list such as "de:fr" the first entry decides.
    const Case cases[] = {
        {{{"LANG", "fr_FR.UTF-8"}}, Language::French},
        {{{"LANGUAGE", "de:fr"}, {"LANG", "fr_FR.UTF-8"}}, Language::German},
        {{{"LANGUAGE", ""}, {"LC_ALL", "es_ES@euro"}, {"LANG", "fr_FR"}}, Language::Spanish},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "fr_FR"}}, Language::Japanese},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, Language::English},
        {{{"LANG", "POSIX"}}, Language::English},
        {{{"LANG", "xx_YY"}}, Language::English},
        {{}, Language::English},
    };
    for (const auto& c : cases) {
        // Stands in for the process environment. The pointer it returns belongs to the case's map,
        // which outlives the call.
        const auto getenv = [&](const char* name) -> const char* {
            const auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(orlith::locale_language(getenv), c.expected) << testing::PrintToString(c.env);
    }
}

TEST(StateFiles, TheFilesLanguageWinsOnlyWhenItNamesOne) {
    struct Case {
        const char* ui_json;  // null: no file
        Language expected;
    };
    const Case cases[] = {
        {nullptr, Language::French},
        {R"({"language": "de"})", Language::German},
        {R"({"language": 3})", Language::French},
        {R"({"language": "xx"})", Language::French},
        {"not json", Language::French},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load below reads it.
        if (c.ui_json != nullptr) std::ofstream(dir.path() / "ui.json") << c.ui_json;
        orlith_ui::UiState state;
        orlith_engine::Prefs prefs;
        orlith::load_state_files(state, prefs, dir.path(), Language::French);
        EXPECT_EQ(state.language, c.expected) << (c.ui_json ? c.ui_json : "no file");
        if (c.ui_json == nullptr) {
            EXPECT_TRUE(state.system_theme);
        }
    }
}

TEST(StateFiles, WithoutAFolderTheLocaleStillApplies) {
    orlith_ui::UiState state;
    orlith_engine::Prefs prefs;
    orlith::load_state_files(state, prefs, std::nullopt, Language::German);
    EXPECT_EQ(state.language, Language::German);
    EXPECT_TRUE(state.system_theme);
}

TEST(Updater, OnlyARegularFileIsStarted) {
    TempDir dir;
    const auto bin = dir.path() / "bin";
    std::filesystem::create_directories(bin / "plenara-update");
    EXPECT_EQ(orlith::find_updater(bin), std::nullopt);

    std::filesystem::create_directories(dir.path() / "lib/orlith");
    std::ofstream(dir.path() / "lib/orlith/plenara-update") << "#!/bin/sh\n";
    // Paths compare as spelled, so the ".." must appear here too. The folder of the same name is
    // still in bin and has to be passed over.
    EXPECT_EQ(orlith::find_updater(bin), bin / "../lib/orlith/plenara-update");

    // The folder must go before a file can take its name. The copy under lib stays, which shows
    // that bin comes first.
    std::filesystem::remove(bin / "plenara-update");
    std::ofstream(bin / "plenara-update") << "#!/bin/sh\n";
    EXPECT_EQ(orlith::find_updater(bin), bin / "plenara-update");
}
