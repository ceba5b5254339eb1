#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "launcher.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
namespace fs = std::filesystem;

namespace {

// A folder holding a "zenity" that answers every save dialog with $ORLITH_E2E_SAVE_TO.
fs::path stub_zenity() {
    const fs::path dir = fs::temp_directory_path() / ("orlith_e2e_zenity_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "zenity";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$ORLITH_E2E_SAVE_TO\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return dir;
}

json file_view(Agent& agent, const std::string& page, const std::string& item) {
    json seen = agent.inspect_until([&](const json& now) {
        const json views = now.value("views", json::object());
        if (now.value("backstage", json()) != page || !views.contains("fileView")) return false;
        for (const json& it : views["fileView"]["items"])
            if (it["label"] == item) return true;
        return false;
    });
    return seen["views"]["fileView"];
}

json centre_of(const json& view, const std::string& label) {
    for (const auto& item : view["items"])
        if (item["label"] == label) {
            const json& r = item["rect"];
            return {{"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}};
        }
    return nullptr;
}

json command(Agent& agent, const std::string& name, const json& params) {
    return agent.ask("command", {{"command", name}, {"params", params}});
}

}  // namespace

class OrlithFileViewExport : public orlith_e2e::OrlithStartedByTest {};

TEST_F(OrlithFileViewExport, CsvThroughTheSaveDialogThenThePrintPreview) {
    const fs::path bin = stub_zenity();
    const fs::path out = bin / "rows.csv";
    ASSERT_NO_FATAL_FAILURE(
        start({}, {}, {{"PATH", orlith_e2e::path_first(bin)}, {"ORLITH_E2E_SAVE_TO", (bin / "rows").string()}}));

    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "A1"}, {"input", "name"}})["ok"], true);
    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "B1"}, {"input", "count, total"}})["ok"], true);
    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "A2"}, {"input", "pears"}})["ok"], true);
    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "B2"}, {"input", "12"}})["ok"], true);

    command(*agent, "ui.backstage", {{"page", "export"}});
    const json view = file_view(*agent, "export", "CSV (Comma delimited)");
    EXPECT_EQ(agent->ask("ui.click", centre_of(view, "CSV (Comma delimited)"))["ok"], true);
    agent->inspect_until([](const json& seen) { return seen.value("backstage", json(0)).is_null(); });
    ASSERT_TRUE(fs::exists(out)) << orlith->process().stderr_text();

    const std::string read_back = "import csv,sys,json; print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', "
                                  "encoding='utf-8-sig')))))";
    const fs::path rows = bin / "rows.json";
    const std::string run = "python3 -c \"" + read_back + "\" '" + out.string() + "' > '" + rows.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    json parsed;
    std::ifstream(rows) >> parsed;
    EXPECT_EQ(parsed, json::array({json::array({"name", "count, total"}), json::array({"pears", "12"})}));

    command(*agent, "ui.backstage", {{"page", "print"}});
    file_view(*agent, "print", "Page 1 of 1");
    fs::remove_all(bin);
}
