#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::dialog_closed;
using orlith_e2e::dialog_shown;

namespace {

class OrlithReviewForms : public orlith_e2e::OrlithTest {
protected:
    json ask(const std::string& method, const json& params = json::object()) { return agent->ask(method, params); }

    // Opens the dialog, types the values and presses Enter once its window shows;
    // `built` is the kind it opens as when that is not the name asked for.
    // `enter` holds the modifiers of the Enter that confirms: a field of several lines takes Ctrl+Enter.
    void fill_and_enter(const json& opening, const json& values, std::string built = "",
                        json enter = json::object()) {
        if (built.empty()) built = opening["name"];
        ask("ui.dialog", opening);
        dialog_shown(*agent, built);
        for (const auto& [field, value] : values.items()) ask("ui.dialog.set", {{"field", field}, {"value", value}});
        enter["key"] = "Enter";
        ask("ui.key", enter);
    }
};

TEST_F(OrlithReviewForms, PasswordPromptTakesAnotherTryAfterAWrongPassword) {
    const std::string path = ORLITH_CORPUS_DIR "/agile_astral_password.xlsx";
    ask("cell.set", {{"cell", "A1"}, {"input", "kept"}});  // so the file opens beside this workbook
    fill_and_enter({{"name", "openPassword"}, {"path", path}}, {{"password", "x"}});
    const json wrong = agent->inspect_until([](const json& seen) { return !seen["message"].is_null(); });
    EXPECT_EQ(wrong["message"], json({{"text", "The password is incorrect. Check that Caps Lock is off and try again."},
                                      {"title", "Password"}}));
    ASSERT_FALSE(wrong["dialog"].is_null()) << "kept for another try";
    EXPECT_EQ(wrong["dialog"]["values"]["password"], "");
    EXPECT_EQ(wrong["documents"].size(), 1u);

    ask("ui.message.dismiss");
    ask("ui.dialog.set", {{"field", "password"}, {"value", "clé🔑"}});
    ask("ui.key", {{"key", "Enter"}});
    const json opened = agent->inspect_until([](const json& seen) { return seen["documents"].size() == 2; });
    ASSERT_EQ(opened["documents"].size(), 2u) << opened["message"];
    EXPECT_TRUE(dialog_closed(*agent));
    EXPECT_EQ(ask("ui.inspect")["result"]["ui"]["recent"][0], path);
}

TEST_F(OrlithReviewForms, ProtectSheetConfirmedAtOnceProtectsIt) {
    fill_and_enter({{"name", "protectSheet"}}, json::object());
    const json seen = agent->ask_until("command", {{"command", "document.inspect"}},
                                       [](const json& got) { return got["sheets"][0]["protected"] == true; });
    EXPECT_EQ(seen["sheets"][0]["protected"], true);
    EXPECT_TRUE(dialog_closed(*agent));
}

TEST_F(OrlithReviewForms, PageSetupMarginsAreReadAgainOnOpening) {
    ask("ui.dialog", {{"name", "pageSetup"}});
    EXPECT_EQ(dialog_shown(*agent, "pageSetup")["values"],
              json({{"bottom", 0.75}, {"footer", 0.3}, {"header", 0.3}, {"left", 0.7}, {"right", 0.7}, {"top", 0.75}}));
    ask("ui.dialog.cancel");
    fill_and_enter({{"name", "pageSetup"}}, {{"left", 1.25}});
    ASSERT_TRUE(dialog_closed(*agent)) << ask("ui.inspect")["result"]["message"];
    ask("ui.dialog", {{"name", "pageSetup"}});
    EXPECT_EQ(dialog_shown(*agent, "pageSetup")["values"]["left"], 1.25);
}

TEST_F(OrlithReviewForms, NoteIsWrittenOnTheActiveCell) {
    ask("selection.set", {{"range", "B2"}, {"active", "B2"}});
    fill_and_enter({{"name", "comment"}, {"threaded", false}}, {{"text", "remember"}}, "note", {{"ctrl", true}});
    const json b2 = agent->ask_until("cell.get", {{"cell", "B2"}},
                                     [](const json& got) { return got["comment"].is_object(); });
    EXPECT_EQ(b2["comment"]["text"], "remember");
    EXPECT_TRUE(dialog_closed(*agent));
    ask("ui.dialog", {{"name", "comment"}});
    const json again = dialog_shown(*agent, "comment");
    EXPECT_EQ(again["title"], "New Comment");
    EXPECT_EQ(again["values"], json({{"text", "remember"}})) << "starts with the cell's text";
}

}  // namespace
