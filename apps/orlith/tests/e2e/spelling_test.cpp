/*
 * Drives a running program through its command channel: one misspelt cell is checked, words are
 * added to the user dictionary, the workbook is saved and the program quits. Only after the
 * process has ended does the test read prefs.json from the config directory and compare its
 * userDictionary list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_test.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

using orlith_e2e::Agent;

class OrlithSpelling : public orlith_e2e::OrlithTest {};

// The system word list checks the sheet; the words added to the user
// dictionary reach prefs.json when the program ends.
TEST_F(OrlithSpelling, TheSystemListChecksAndAddedWordsAreSavedAtExit) {
    const auto command = [&](const std::string& id, const json& params) {
        return agent->ask("command", {{"command", id}, {"params", params}});
    };

    ASSERT_EQ(command("cell.set", {{"cell", "A1"}, {"input", "Teh cat"}})["ok"], true);
    const json checked = command("review.spelling", json::object());
    ASSERT_EQ(checked["ok"], true) << checked;
    ASSERT_EQ(checked["result"]["issues"].size(), 1u) << checked;
    EXPECT_EQ(checked["result"]["issues"][0]["word"], "Teh");
    EXPECT_EQ(checked["result"]["issues"][0]["cell"], "A1");

    // Both calls must succeed, yet the list read back at the end holds just "Foo": a word that
    // differs only in case from a stored one adds no second entry.
    for (const char* word : {"Foo", "FOO"}) EXPECT_EQ(command("review.addToDictionary", {{"word", word}})["ok"], true);
    // Saved, so that quitting asks nothing.
    const std::string book = (orlith->process().home() / "checked.xlsx").string();
    ASSERT_EQ(agent->ask("app.save", {{"path", book}})["ok"], true);
    EXPECT_EQ(agent->ask("app.quit")["result"], nullptr);
    // The preferences are read only after this wait, since the words reach the file as the program
    // ends.
    ASSERT_EQ(orlith->process().wait_exit(20s), 0) << orlith->process().stderr_text();

    const auto prefs = orlith->process().config() / "prefs.json";
    const auto words = orlith->process().home() / "words.json";
    // The script uses single quotes inside because the shell command wraps it in double quotes.
    // Python exits with an error if the file is missing, is not JSON or has no userDictionary, so
    // the check on the exit status catches those cases.
    const std::string read_back = "import json,sys; print(json.dumps(json.load(open(sys.argv[1]))['userDictionary']))";
    const std::string run = "python3 -c \"" + read_back + "\" '" + prefs.string() + "' > '" + words.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    json saved;
    std::ifstream(words) >> saved;
    EXPECT_EQ(saved, json::array({"Foo"}));
}

}  // namespace
