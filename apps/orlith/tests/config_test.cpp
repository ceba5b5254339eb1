#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "config/config_dir.h"
#include "config/save_prefs.h"
#include "orlith_engine/prefs_json.h"
#include "orlith_ui/ui_state_json.h"
#include "scoped_environment.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using orlith_test::Environment;

TEST(ConfigDir, IsTheXdgFolderAndNeedsHome) {
    struct Case {
        const char* home;
        const char* xdg;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"/home/u", nullptr, fs::path("/home/u/.config/Plenara Zarara")},
        {"/home/u", "/cfg", fs::path("/cfg/Plenara Zarara")},
        {"/home/u", "relative", fs::path("/home/u/.config/Plenara Zarara")},
        {"/home/u", "", fs::path("/home/u/.config/Plenara Zarara")},
        {"", nullptr, fs::path(".config/Plenara Zarara")},  // used as given
        {nullptr, "/cfg", std::nullopt},
    };
    for (const Case& c : cases) {
        Environment env;
        env.set("HOME", c.home);
        env.set("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(orlith::config_dir(), c.folder) << (c.home ? c.home : "(no HOME)");
    }
}

class SavePrefs : public testing::Test {
protected:
    SavePrefs() {
        env_.set("HOME", dir_.path().c_str());
        env_.set("XDG_CONFIG_HOME", nullptr);
        env_.set(orlith::NO_PREFS_VARIABLE, nullptr);
        state_.dark = true;
        state_.language = orlith_ui::i18n::Language::Czech;
        prefs_.user_name = "Ada";
    }
    fs::path folder() const { return dir_.path() / ".config" / "Plenara Zarara"; }

    TempDir dir_;
    Environment env_;
    orlith_ui::UiState state_;
    orlith_engine::Prefs prefs_;
};

TEST_F(SavePrefs, WritesBothFilesIntoANewFolder) {
    orlith::save_prefs(state_, prefs_);
    std::string prefs_text;
    ASSERT_TRUE(orlith_core::json::to_text(prefs_, prefs_text));
    EXPECT_EQ(read_file(folder() / "ui.json"), orlith_ui::ui_state_text(state_));
    EXPECT_EQ(read_file(folder() / "prefs.json"), prefs_text);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);  // no temporary left

    state_.dark = false;  // a second save replaces the first
    orlith::save_prefs(state_, prefs_);
    EXPECT_EQ(read_file(folder() / "ui.json"), orlith_ui::ui_state_text(state_));
}

TEST_F(SavePrefs, WritesNothingWhenToldNotToOrWithoutHome) {
    env_.set(orlith::NO_PREFS_VARIABLE, "");
    orlith::save_prefs(state_, prefs_);
    EXPECT_FALSE(fs::exists(folder()));

    env_.set(orlith::NO_PREFS_VARIABLE, nullptr);
    env_.set("HOME", nullptr);
    orlith::save_prefs(state_, prefs_);
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(SavePrefs, AFolderThatCannotBeMadeIsNoFailure) {
    std::ofstream(dir_.path() / ".config") << "a file, not a folder";
    orlith::save_prefs(state_, prefs_);
    EXPECT_EQ(read_file(dir_.path() / ".config"), "a file, not a folder");
}
