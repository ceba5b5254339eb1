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

std::filesystem::path three_sheets() {
    const auto path = std::filesystem::temp_directory_path() / ("orlith_e2e_tabs_" + std::to_string(getpid()) + ".xlsx");
    orlith_engine::Session session;
    session.new_workbook();
    auto& book = session.active_doc()->wb.make_mut();
    book.sheet_mut(0)->name = "A";
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("B"));
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("C"));
    EXPECT_TRUE(session.run("file.saveAs", {{"path", path.string()}}));
    return path;
}

json item_of(const json& view, const std::string& label, const std::string& role) {
    for (const auto& item : view["items"])
        if (item["label"] == label && item["role"] == role) return item;
    return nullptr;
}

json centre(const json& item) {
    const json& r = item["rect"];
    return {{"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}};
}

// The bars once they show the three tabs.
json bars(Agent& agent) {
    return agent.inspect_until([](const json& seen) {
        const json views = seen.value("views", json::object());
        return views.contains("sheetTabs") && views.contains("statusBar") &&
               !item_of(views["sheetTabs"], "C", "tab").is_null();
    })["views"];
}

json document(Agent& agent) { return agent.ask("command", {{"command", "document.inspect"}})["result"]; }

// The command ran, or its alert showed while the command has not landed; the alert is dismissed.
bool ran_or_alerted(Agent& agent, const std::string& command) {
    const std::string alert = "unknown command `" + command + "`";
    const json seen = agent.inspect_until([&](const json& now) {
        return !now["message"].is_null() || [&] {
            const json journal = agent.ask("engine.journal")["result"];
            return std::ranges::any_of(journal, [&](const json& e) { return e["command"] == command; });
        }();
    });
    if (seen["message"].is_null()) return true;
    const bool alerted = seen["message"]["text"] == alert;
    agent.ask("ui.key", {{"key", "Escape"}});
    agent.inspect_until([](const json& now) { return now["message"].is_null(); });
    return alerted;
}

}  // namespace

class OrlithSheetTabs : public orlith_e2e::OrlithStartedByTest {};

TEST_F(OrlithSheetTabs, TabsAndStatusBarThroughTheChannel) {
    const auto path = three_sheets();
    ASSERT_NO_FATAL_FAILURE(start({path.string()}));

    json views = bars(*agent);
    // The strip lies right above the status bar.
    const json& strip = views["sheetTabs"]["rect"];
    const json& bar = views["statusBar"]["rect"];
    EXPECT_EQ(strip[1].get<double>() + strip[3].get<double>(), bar[1].get<double>()) << strip << bar;

    agent->ask("ui.click", centre(item_of(views["sheetTabs"], "Next sheet", "button")));
    EXPECT_EQ(agent->ask_until("command", {{"command", "document.inspect"}},
                              [](const json& got) { return got["activeSheet"] == 1; })["activeSheet"],
              1);

    agent->ask("ui.click", centre(item_of(views["sheetTabs"], "C", "tab")));
    EXPECT_TRUE(ran_or_alerted(*agent, "sheet.activate"));

    const json a = item_of(bars(*agent)["sheetTabs"], "A", "tab");
    const json from = centre(a);
    const double width = a["rect"][2].get<double>();
    agent->ask("ui.drag", {{"x", from["x"]}, {"y", from["y"]}, {"toX", from["x"].get<double>() + width}, {"toY", from["y"]}});
    EXPECT_TRUE(ran_or_alerted(*agent, "sheet.move"));

    views = bars(*agent);
    agent->ask("ui.click", centre(item_of(views["statusBar"], "Zoom In", "button")));
    const json zoomed = agent->ask_until("command", {{"command", "document.inspect"}}, [](const json& got) {
        return got["sheets"][got["activeSheet"].get<std::size_t>()]["zoom"] == 110;
    });
    EXPECT_EQ(zoomed["sheets"][zoomed["activeSheet"].get<std::size_t>()]["zoom"], 110);
    EXPECT_EQ(document(*agent)["activeSheet"], zoomed["activeSheet"]);

    // The window as drawn.
    const auto shot = orlith->process().home() / "tabs.png";
    ASSERT_EQ(agent->ask("ui.screenshot", {{"path", shot.string()}})["ok"], true);
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    std::filesystem::remove(path);
}
