/*
 * Checks two dialogs that depend on where they were opened: New Name, which takes its reference
 * from the selection, and the picture dialog, which remembers its workbook and sheet. The tests
 * open a dialog by name, change fields or the surrounding workbook through the agent, press Enter,
 * and read the outcome from the document and not from the dialog. Results that may lag behind the
 * key press are polled for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::dialog_closed;
using orlith_e2e::dialog_shown;

namespace {

class OrlithDataForms : public orlith_e2e::OrlithTest {
protected:
    json ask(const std::string& method, const json& params = json::object()) { return agent->ask(method, params); }
    // Wraps a named program command in the channel's "command" request; the reply keeps the
    // channel's shape, with ok outside and the command's own data under result.
    json command(const std::string& name, const json& params = json::object()) {
        return ask("command", {{"command", name}, {"params", params}});
    }
};

TEST_F(OrlithDataForms, NewNameRefersToTheSelectionAndDefinesIt) {
    // Renamed so that the expected reference must come from the sheet's current name and not from
    // its default one.
    ASSERT_EQ(command("sheet.rename", {{"name", "Sales"}})["ok"], true);
    ask("selection.set", {{"range", "B3"}, {"active", "B3"}});
    ask("ui.dialog", {{"name", "defineName"}});
    const json shown = dialog_shown(*agent, "defineName");
    EXPECT_EQ(shown["title"], "New Name");
    EXPECT_EQ(shown["values"]["refersTo"], "=Sales!$B$3");
    EXPECT_EQ(shown["values"]["scope"], "Workbook");
    // The channel hands its whole object over, so its "name" (the kind) starts the Name box.
    EXPECT_EQ(shown["values"]["name"], "defineName");

    ask("ui.dialog.set", {{"field", "name"}, {"value", "Target"}});
    ask("ui.key", {{"key", "Enter"}});
    ASSERT_TRUE(dialog_closed(*agent)) << ask("ui.inspect")["result"]["message"];
    // The predicate sees the command's result, not the whole reply. It tests for an array first,
    // so a null result keeps the polling going.
    const json names = agent->ask_until("command", {{"command", "formulas.nameManager"}},
                                        [](const json& got) { return got.is_array() && !got.empty(); });
    ASSERT_EQ(names.size(), 1u) << names;
    EXPECT_EQ(names[0]["name"], "Target");
    EXPECT_EQ(names[0]["refersTo"], "=Sales!$B$3");
    EXPECT_EQ(names[0]["scope"], "Workbook");
}

// Another sheet shown stops it; another workbook made active does not: the picture
// goes into the workbook and onto the sheet its dialog opened on.
TEST_F(OrlithDataForms, PictureGoesOnlyWhereItsDialogOpened) {
    ask("ui.dialog", {{"name", "insertPicture"}});
    EXPECT_EQ(dialog_shown(*agent, "insertPicture")["title"], "Place Picture over Cells");
    // The new sheet becomes the one shown while the dialog is still open, which is what makes
    // Enter refuse.
    ASSERT_EQ(command("home.insertSheet", {{"name", "Other"}})["ok"], true);
    ask("ui.key", {{"key", "Enter"}});
    const json refused = agent->inspect_until([](const json& seen) { return !seen["message"].is_null(); });
    EXPECT_EQ(refused["message"],
              json({{"text", "Return to the original worksheet to insert this picture, or cancel and choose another "
                             "cell."},
                    {"title", "Place Picture over Cells"}}));
    ASSERT_FALSE(refused["dialog"].is_null()) << "kept for the user to go back";

    // The refusal left the dialog open, so the test clears the message, goes back to Sheet1 and
    // then makes a new workbook active before it tries again.
    ask("ui.message.dismiss");
    ASSERT_EQ(command("sheet.activate", {{"sheet", "Sheet1"}})["ok"], true);
    ASSERT_EQ(command("file.new")["ok"], true);
    // lexically_normal resolves the ".." parts on the text alone and never looks at the disk, so a
    // wrong path would only show when the dialog loads the picture.
    const std::filesystem::path icon =
        (std::filesystem::path(ORLITH_CORPUS_DIR) / "../../../../../apps/orlith/resources/icon.png").lexically_normal();
    ask("ui.dialog.set", {{"field", "path"}, {"value", icon.string()}});
    ask("ui.key", {{"key", "Enter"}});
    ASSERT_TRUE(dialog_closed(*agent)) << ask("ui.inspect")["result"]["message"];
    EXPECT_EQ(command("document.inspect")["result"]["sheets"][0]["images"], 0) << "the new workbook has none";
    // Back to the first workbook, since document.inspect reports on the active one.
    ASSERT_EQ(command("window.activate", {{"index", 0}})["ok"], true);
    // Two sheets, Sheet1 and Other, identify the first workbook; the array test keeps size() from
    // being judged on a null.
    const json book = agent->ask_until("command", {{"command", "document.inspect"}}, [](const json& got) {
        return got["sheets"].is_array() && got["sheets"].size() == 2;
    });
    for (const json& sheet : book["sheets"])
        EXPECT_EQ(sheet["images"], sheet["name"] == "Sheet1" ? 1 : 0) << sheet["name"];
}

}  // namespace
