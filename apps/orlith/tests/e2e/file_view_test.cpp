#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_engine/session.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// The File view's drawn items once a frame has drawn the page: its title is among them
// (the items are the last frame's, so right after a switch they are the old page's).
json file_view(Agent& agent, const std::string& page, const std::string& title) {
    const json heading = {{"label", title}, {"role", "label"}};
    json seen = agent.inspect_until([&](const json& now) {
        const json views = now.value("views", json::object());
        if (now.value("backstage", json()) != page || !views.contains("fileView")) return false;
        for (const json& item : views["fileView"]["items"])
            if (item["label"] == heading["label"] && item["role"] == heading["role"]) return true;
        return false;
    });
    return seen["views"]["fileView"];
}

// The centre of the item of that label (and role, when given), as "ui.click" takes it.
json centre_of(const json& view, const std::string& label, const std::string& role = "") {
    for (const auto& item : view["items"])
        if (item["label"] == label && (role.empty() || item["role"] == role)) {
            const json& r = item["rect"];
            return {{"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}};
        }
    return nullptr;
}

bool journaled(Agent& agent, const std::string& command, const json& params) {
    const json entry = {{"command", command}, {"params", params}};
    const auto holds = [&](const json& journal) { return std::ranges::find(journal, entry) != journal.end(); };
    return holds(agent.ask_until("engine.journal", json::object(), holds));
}

// "ui.backstage" through the channel's command method.
json backstage(Agent& agent, const json& params = json::object()) {
    return agent.ask("command", {{"command", "ui.backstage"}, {"params", params}})["result"];
}

json closed(Agent& agent) {
    return agent.inspect_until([](const json& seen) { return seen.value("backstage", json(0)).is_null(); });
}

// A workbook file written by the engine itself.
std::filesystem::path workbook_file(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".xlsx");
    orlith_engine::Session session;
    session.new_workbook();
    EXPECT_TRUE(session.run("file.saveAs", {{"path", path.string()}}));
    return path;
}

}  // namespace

class OrlithFileView : public orlith_e2e::OrlithStartedByTest {};

TEST_F(OrlithFileView, NewEscapeInfoAndRecentThroughTheChannel) {
    const auto first = workbook_file("orlith_e2e_recent_a");
    const auto second = workbook_file("orlith_e2e_recent_b");
    const json ui = {{"recent", {first.string(), second.string()}}};
    ASSERT_NO_FATAL_FAILURE(start({}, {{".config/Plenara Zarara/ui.json", ui.dump()}}));

    EXPECT_EQ(backstage(*agent), json({{"page", "home"}}));
    json view = file_view(*agent, "home", "Home");
    EXPECT_EQ(agent->ask("ui.click", centre_of(view, "New", "button"))["ok"], true);
    view = file_view(*agent, "new", "New");
    EXPECT_EQ(agent->ask("ui.click", centre_of(view, "Blank workbook"))["ok"], true);
    EXPECT_TRUE(journaled(*agent, "file.new", json::object()));
    EXPECT_EQ(closed(*agent)["documents"].size(), 2u);

    backstage(*agent);
    file_view(*agent, "home", "Home");
    agent->ask("ui.key", {{"key", "Escape"}});
    EXPECT_TRUE(closed(*agent)["backstage"].is_null());

    backstage(*agent, {{"page", "info"}});
    view = file_view(*agent, "info", "Info");
    agent->ask("ui.click", centre_of(view, "Author", "text"));
    agent->ask("ui.text", {{"text", "Ann"}});
    agent->ask("ui.key", {{"key", "Tab"}});
    EXPECT_TRUE(journaled(*agent, "file.properties", {{"author", "Ann"}}));

    backstage(*agent, {{"page", "open"}});
    view = file_view(*agent, "open", "Open");
    const std::string name = second.filename().string();
    ASSERT_FALSE(centre_of(view, first.filename().string()).is_null()) << view;
    agent->ask("ui.click", centre_of(view, name));
    const json after = closed(*agent);
    EXPECT_EQ(after["documents"].size(), 3u);
    EXPECT_EQ(after["documents"][after["activeDocument"].get<std::size_t>()]["title"], name);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}
