#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_dir.h"
#include "agent.h"
#include "launcher.h"
#include "orlith_test.h"
#include "services/spawn.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// The open dialog of that kind once its window stands still, its items drawn.
json settled(Agent& agent, const std::string& kind) {
    json last;
    return agent.inspect_until([&](const json& seen) {
        const json& dialog = seen["dialog"];
        const bool still = !dialog.is_null() && dialog["name"] == kind && !dialog["items"].empty() &&
                           dialog["rect"] == last;
        last = dialog.is_null() ? json() : dialog["rect"];
        return still;
    })["dialog"];
}

// "ui.click" at the centre of the item of that label; null when there is none.
json centre_of(const json& dialog, const std::string& label) {
    for (const auto& item : dialog["items"])
        if (item["label"] == label) {
            const json& r = item["rect"];
            return {{"x", r[0].get<double>() + r[2].get<double>() / 2},
                    {"y", r[1].get<double>() + r[3].get<double>() / 2}};
        }
    return nullptr;
}

class OrlithFilePrompts : public orlith_e2e::OrlithTest {
protected:
    json command(const std::string& name, const json& params = json::object()) {
        return agent->ask("command", {{"command", name}, {"params", params}});
    }
    void click(const json& dialog, const std::string& label) {
        const json at = centre_of(dialog, label);
        ASSERT_FALSE(at.is_null()) << label << dialog;
        agent->ask("ui.click", at);
    }
    std::size_t documents_until(std::size_t count) {
        return agent->inspect_until([&](const json& seen) { return seen["documents"].size() == count; })["documents"]
            .size();
    }
};

TEST_F(OrlithFilePrompts, DontSaveClosesTheEditedDocument) {
    focus_grid();
    ASSERT_EQ(command("file.new")["ok"], true);
    ASSERT_EQ(documents_until(2), 2u);
    ASSERT_EQ(command("cell.set", {{"cell", "A1"}, {"input", "unsaved"}})["ok"], true);
    EXPECT_EQ(command("file.close")["result"], json({{"closed", false}, {"dirty", true}}));
    const json prompt = settled(*agent, "saveChanges");
    ASSERT_FALSE(prompt.is_null());
    click(prompt, "Don't Save");
    EXPECT_EQ(documents_until(1), 1u);
    EXPECT_TRUE(agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); })["dialog"].is_null());
}

TEST_F(OrlithFilePrompts, SaveACopyAsCsvToATypedPath) {
    TempDir dir;
    const std::string path = (dir.path() / "copy.csv").string();
    focus_grid();
    ASSERT_EQ(command("cell.set", {{"cell", "A1"}, {"input", "exported"}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "saveCopy"}, {"format", "csv"}});
    ASSERT_FALSE(settled(*agent, "saveCopy").is_null());
    agent->ask("ui.dialog.set", {{"field", "path"}, {"value", path}});
    EXPECT_EQ(agent->ask("ui.dialog.confirm")["ok"], false) << "no command: driven by its own keys";
    agent->ask("ui.key", {{"key", "Enter"}});
    agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    EXPECT_EQ(read_file(path).substr(0, 8), "exported");
}

TEST_F(OrlithFilePrompts, PickFromListEntersTheClickedText) {
    focus_grid();
    const std::pair<const char*, const char*> column[] = {{"A1", "b"}, {"A2", "a"}, {"A3", "b"}};
    for (const auto& [cell, input] : column)
        ASSERT_EQ(command("cell.set", {{"cell", cell}, {"input", input}})["ok"], true);
    ASSERT_EQ(command("selection.set", {{"range", "A4"}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "pickList"}});
    const json list = settled(*agent, "pickList");
    ASSERT_FALSE(list.is_null());
    click(list, "a");
    EXPECT_EQ(agent->value_until("A4", "a"), "a");
}

// A workbook whose script writes a cell, exports a file and opens a link: run from
// the file it asks first; Cancel runs nothing, Run runs it and the link asks again.
TEST_F(OrlithFilePrompts, AWorkbooksStoredScriptAsksBeforeItRuns) {
    TempDir dir;
    const std::string pdf = (dir.path() / "out.pdf").string();
    const json steps = json::array({{{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"input", "ran"}}}},
                                    {{"command", "file.exportPdf"}, {"params", {{"path", pdf}}}},
                                    {{"command", "link.open"}, {"params", {{"url", "https://example.com/"}}}}});
    focus_grid();
    ASSERT_EQ(command("automate.newScript", {{"name", "Stored"}, {"commands", steps}})["ok"], true);
    ASSERT_EQ(command("file.saveAs", {{"path", (dir.path() / "maker.xlsx").string()}})["ok"], true);
    std::filesystem::copy_file(dir.path() / "maker.xlsx", dir.path() / "stored.xlsx");
    ASSERT_EQ(command("file.open", {{"path", (dir.path() / "stored.xlsx").string()}})["ok"], true);

    const json refused = command("automate.runScript", {{"name", "Stored"}});
    EXPECT_EQ(refused["ok"], false) << refused;
    EXPECT_EQ(refused["error"], "This workbook's scripts can open links and read and write files. Run them?");
    click(settled(*agent, "runScripts"), "Cancel");
    ASSERT_TRUE(agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); })["dialog"].is_null());
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], nullptr);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    ASSERT_EQ(command("automate.runScript", {{"name", "Stored"}})["ok"], false);
    click(settled(*agent, "runScripts"), "Run");
    ASSERT_FALSE(settled(*agent, "openLink").is_null());
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], "ran");
    EXPECT_TRUE(std::filesystem::exists(pdf));

    // Allowed once, the workbook's scripts run without asking for the rest of the session.
    agent->ask("ui.key", {{"key", "Escape"}});
    ASSERT_TRUE(agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); })["dialog"].is_null());
    EXPECT_EQ(command("automate.runScript", {{"name", "Stored"}})["ok"], true);
}

// Four unsaved workbooks and the window's close button: each is asked about in turn, the
// answers given with real clicks. Don't Save at all four closes the window; Cancel at the
// third stops the close and keeps the last two open.
TEST_F(OrlithFilePrompts, ClosingTheWindowAsksAboutEachUnsavedWorkbookInTurn) {
    ORLITH_E2E_NEEDS(orlith::services::on_path("xdotool"), "xdotool is not installed (scripts/setup)");
    struct Case {
        const char* why;
        std::vector<std::string> answers;
        std::size_t left;  // documents open after the last answer; none: the window closed
    };
    const Case cases[] = {
        {"Don't Save at each", {"Don't Save", "Don't Save", "Don't Save", "Don't Save"}, 0},
        {"Cancel at the third", {"Don't Save", "Don't Save", "Cancel"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_NO_FATAL_FAILURE(start());
        focus_grid();
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) {
                ASSERT_EQ(command("file.new")["ok"], true);
            }
            ASSERT_EQ(documents_until(i + 1), i + 1);
            ASSERT_EQ(command("cell.set", {{"cell", "A1"}, {"input", "unsaved"}})["ok"], true);
        }
        orlith_e2e::XSession x;
        const auto window = x.wait_window(orlith->process().pid(), std::chrono::seconds(5));
        ASSERT_TRUE(window);
        x.send_delete(window->id);

        std::vector<std::string> asked;
        for (const std::string& answer : c.answers) {
            // The next prompt: one about another workbook than the last.
            const json prompt = agent->inspect_until([&](const json& seen) {
                const json& d = seen["dialog"];
                return !d.is_null() && d["name"] == "saveChanges" && !d["items"].empty() &&
                       (asked.empty() || d["values"]["title"] != asked.back());
            })["dialog"];
            ASSERT_FALSE(prompt.is_null()) << "no prompt after " << asked.size();
            asked.push_back(prompt["values"]["title"].get<std::string>());
            const json at = centre_of(settled(*agent, "saveChanges"), answer);
            ASSERT_FALSE(at.is_null()) << answer;
            const std::string click = "xdotool mousemove --window " + std::to_string(window->id) + " " +
                                      std::to_string(int(at["x"].get<double>())) + " " +
                                      std::to_string(int(at["y"].get<double>())) + " click 1";
            ASSERT_EQ(std::system(click.c_str()), 0);
        }
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), c.answers.size()) << "asked twice";
        if (c.left == 0) {
            EXPECT_EQ(orlith->process().wait_exit(std::chrono::seconds(10)), 0) << "the window stayed";
            continue;
        }
        EXPECT_EQ(documents_until(c.left), c.left);
        const json seen = agent->ask("ui.inspect")["result"];
        EXPECT_TRUE(seen["dialog"].is_null()) << "asked on after Cancel";
        for (const json& doc : seen["documents"]) EXPECT_EQ(doc["dirty"], true) << doc;
    }
}

}  // namespace
