#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_dir.h"
#include "agent.h"
#include "controlled.h"
#include "dialog_probe.h"
#include "display.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
namespace fs = std::filesystem;

namespace {

// orlith started with a PATH that holds no zenity, so no system chooser can start.
class OrlithFileChooser : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        start({}, {}, {{"PATH", (dir.path() / "no-programs").string()}});
        if (HasFatalFailure()) return;
        focus_grid();
    }

    // The chooser once it shows an item of that role and label.
    json chooser_showing(const std::string& role, const std::string& label) {
        return agent->inspect_until([&](const json& seen) {
            const json& dialog = seen["dialog"];
            if (dialog.is_null() || dialog["name"] != "fileChooser") return false;
            for (const json& item : dialog["items"])
                if (item["role"] == role && item["label"] == label) return true;
            return false;
        })["dialog"];
    }

    // Clicks where the item is once the window stops fitting itself to what it shows.
    void click(const std::string& label) {
        const json dialog = orlith_e2e::settled_dialog(*agent);
        const json at = orlith_e2e::centre_of(dialog, label);
        ASSERT_FALSE(at.is_null()) << label << dialog;
        agent->ask("ui.click", at);
    }

    // Types a folder into the chooser's path field, as a user replaces what it shows.
    void look_in(const fs::path& folder) {
        click("path");
        agent->ask("ui.key", {{"key", "A"}, {"ctrl", true}, {"cmd", true}});
        agent->ask("ui.text", {{"text", folder.string()}});
        agent->ask("ui.key", {{"key", "Enter"}});
    }

    // The chooser once it lists that folder.
    json listing(const fs::path& folder) {
        return agent->inspect_until([&](const json& seen) {
            const json& dialog = seen["dialog"];
            return !dialog.is_null() && dialog["values"]["folder"] == folder.string();
        })["dialog"];
    }

    json active_document() {
        const json seen = agent->inspect_until([](const json& now) { return !now["activeDocument"].is_null(); });
        return seen["documents"][seen["activeDocument"].get<std::size_t>()];
    }

    TempDir dir;
};

TEST_F(OrlithFileChooser, CtrlOListsTheWorkbooksOfATypedFolderAndOpensTheClickedOne) {
    std::ofstream(dir.path() / "sales.csv") << "picked,42\n";
    std::ofstream(dir.path() / "notes.bin") << "not a workbook";
    std::ofstream(dir.path() / ".hidden.csv") << "a,b\n";
    fs::create_directory(dir.path() / "older");

    agent->ask("ui.key", {{"key", "O"}, {"ctrl", true}, {"cmd", true}});
    ASSERT_FALSE(orlith_e2e::dialog_shown(*agent, "fileChooser").is_null())
        << "Ctrl+O shows the chooser";
    look_in(dir.path());
    listing(dir.path());
    const json chooser = chooser_showing("file", "sales.csv");
    EXPECT_TRUE(orlith_e2e::centre_of(chooser, "notes.bin").is_null()) << "not a kind the open path reads";
    EXPECT_TRUE(orlith_e2e::centre_of(chooser, ".hidden.csv").is_null()) << "hidden files stay hidden";
    EXPECT_FALSE(orlith_e2e::centre_of(chooser, "older").is_null()) << "folders are listed";

    click("sales.csv");
    const json picked = agent->inspect_until([](const json& seen) {
        return !seen["dialog"].is_null() && seen["dialog"]["values"]["name"] == "sales.csv";
    });
    ASSERT_EQ(picked["dialog"]["values"]["name"], "sales.csv") << "the clicked file is the chosen name";
    agent->ask("ui.key", {{"key", "Enter"}});
    EXPECT_TRUE(orlith_e2e::dialog_closed(*agent));
    EXPECT_EQ(active_document()["title"], "sales.csv");
    EXPECT_EQ(agent->value_until("B1", 42.0), 42.0);
}

TEST_F(OrlithFileChooser, ATypedPathThatIsNotThereIsSaidInTheDialog) {
    agent->ask("ui.key", {{"key", "O"}, {"ctrl", true}, {"cmd", true}});
    ASSERT_FALSE(orlith_e2e::dialog_shown(*agent, "fileChooser").is_null());
    const fs::path missing = dir.path() / "gone";
    look_in(missing);
    const json chooser = chooser_showing("note", "There is no folder or file at '" + missing.string() + "'.");
    EXPECT_FALSE(chooser.is_null()) << "the chooser stays open and says why";
}

TEST_F(OrlithFileChooser, CtrlSOnANewBookSavesInTheChosenFolderAndAsksBeforeReplacing) {
    agent->ask("ui.key", {{"key", "S"}, {"ctrl", true}, {"cmd", true}});
    const json shown = orlith_e2e::dialog_shown(*agent, "fileChooser");
    ASSERT_FALSE(shown.is_null()) << "Ctrl+S on Book1 shows the chooser";
    EXPECT_EQ(shown["values"]["mode"], "save");
    EXPECT_EQ(shown["values"]["name"], "Book1.xlsx");
    look_in(dir.path());
    listing(dir.path());
    agent->ask("ui.key", {{"key", "Enter"}});
    EXPECT_TRUE(orlith_e2e::dialog_closed(*agent));
    const fs::path saved = dir.path() / "Book1.xlsx";
    EXPECT_EQ(read_file(saved).substr(0, 2), "PK");
    EXPECT_EQ(active_document()["title"], "Book1.xlsx");

    std::ofstream(saved, std::ios::trunc) << "old";
    agent->ask("ui.key", {{"key", "S"}, {"ctrl", true}, {"cmd", true}, {"shift", true}});
    ASSERT_FALSE(listing(dir.path()).is_null()) << "a saved workbook's chooser starts in its folder";
    agent->ask("ui.key", {{"key", "Enter"}});
    chooser_showing("button", "Replace");
    EXPECT_EQ(read_file(saved), "old") << "nothing is written before the user agrees";
    click("Replace");
    EXPECT_TRUE(orlith_e2e::dialog_closed(*agent));
    EXPECT_EQ(read_file(saved).substr(0, 2), "PK");
}

}  // namespace
