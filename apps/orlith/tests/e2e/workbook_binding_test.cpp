// A command started in one workbook finishes in it, whatever became active meanwhile.
// A user's window (no control channel) on a private session bus, real X keys, and
// another workbook made active by the bus's Open, by a later launch or by Ctrl+N.
// The window's title names the active workbook and says whether it changed, so the
// workbooks are looked at one by one: a file handed over again comes forward.
// ORLITH_BINDING_SEEDS ("first-last") runs more seeds (tools/workbook_binding.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../private_bus.h"
#include "../temp_dir.h"
#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "launcher.h"
#include "orlith_test.h"
#include "x_input.h"

using namespace std::chrono_literals;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// How a command is begun in a.csv and ended, by xdotool's words, and what it leaves a.csv as.
struct Starter {
    const char* name;
    std::vector<std::string> begin;
    std::string end;
    std::string own_title;  // a.csv's title afterwards: its name, changed or not, or the name it was saved as
};

const std::vector<Starter>& starters() {
    static const std::vector<Starter> all = {
        {"a cell entry", {"type --delay 30 typed-before"}, "key Return", "a.csv — Edited"},
        {"a paste waiting for Enter", {"key --delay 60 ctrl+c Down"}, "key Return", "a.csv"},
        {"Sort", {"key --delay 80 alt a s s"}, "key --delay 300 Return Return", "a.csv — Edited"},
        {"Format Cells", {"key ctrl+1"}, "key Return", "a.csv — Edited"},
        {"Delete", {"key ctrl+minus"}, "key Return", "a.csv — Edited"},
        {"Insert", {"key ctrl+shift+equal"}, "key Return", "a.csv — Edited"},
        {"the window's own file chooser", {"key F12", "key ctrl+a", "type --delay 30 saved.xlsx"}, "key Return",
         "saved.xlsx"},
    };
    return all;
}

enum class UserSwitch { BusOpen, LaterLaunch, NewWorkbook };
constexpr UserSwitch USER_SWITCHES[] = {UserSwitch::BusOpen, UserSwitch::LaterLaunch, UserSwitch::NewWorkbook};

const char* switch_name(UserSwitch way) {
    switch (way) {
        case UserSwitch::BusOpen: return "the bus's Open";
        case UserSwitch::LaterLaunch: return "a later launch";
        case UserSwitch::NewWorkbook: return "Ctrl+N";
    }
    return "";
}

std::string window_title(unsigned long id) {
    std::string title;
    if (FILE* out = popen(("xdotool getwindowname " + std::to_string(id) + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) title += buffer;
        pclose(out);
    }
    if (title.ends_with('\n')) title.pop_back();
    return title;
}

bool run_quietly(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

// A user's window on its own bus, started with a.csv, and files to hand it.
class UsersWindow {
public:
    explicit UsersWindow(const fs::path& dir) : dir_(dir), no_programs_((dir / "no-programs").string()) {
        std::ofstream(dir / "a.csv") << "n,s\n3,c\n1,a\n2,b\n";
        std::ofstream(dir / "c.csv") << "x\n1\n";
        fs::create_directories(no_programs_);
        // No zenity on its PATH: Save As asks with the window's own chooser.
        window_.emplace(orlith_e2e::orlith_binary(), std::vector<std::string>{(dir / "a.csv").string()},
                        std::map<std::string, const char*>{{"DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str()},
                                                           {"PATH", no_programs_.c_str()}});
    }

    bool on_bus() const { return !bus_.address().empty(); }
    orlith_e2e::Launched& process() { return *window_; }

    // The window's title once it is `expected`, else the last one seen within a few seconds.
    // xdotool reads the UTF-8 title, which the X name leaves empty when it holds " — Edited".
    std::string title_once(const std::string& expected) {
        std::string seen;
        const auto end = std::chrono::steady_clock::now() + 8s;
        while (std::chrono::steady_clock::now() < end) {
            if (id_ == 0)
                if (const auto window = x_.wait_window(window_->pid(), 1s)) id_ = window->id;
            if (id_ != 0) seen = window_title(id_);
            if (seen == expected) break;
            std::this_thread::sleep_for(50ms);
        }
        return seen;
    }

    bool focus() { return id_ != 0 && orlith_e2e::xdotool("windowfocus --sync " + std::to_string(id_)); }

    bool hand_over_by_bus(const std::string& name) {
        return run_quietly("DBUS_SESSION_BUS_ADDRESS='" + bus_.address() +
                           "' gdbus call --session --dest org.plenara.Zarara --object-path /org/plenara/Zarara "
                           "--method org.freedesktop.Application.Open \"['file://" +
                           (dir_ / name).string() + "']\" '{}'");
    }

    bool hand_over_by_launch(const std::string& name) {
        orlith_e2e::Launched later(orlith_e2e::orlith_binary(), {(dir_ / name).string()},
                       {{"DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str()}});
        return later.wait_exit(20s) == 0;
    }

private:
    fs::path dir_;
    std::string no_programs_;
    orlith_test::PrivateBus bus_;
    orlith_e2e::XSession x_;
    std::optional<orlith_e2e::Launched> window_;
    unsigned long id_ = 0;
};

// One run: begun in a.csv, another workbook made active, ended; what went wrong, if anything.
std::optional<std::string> run_case(const Starter& starter, UserSwitch way) {
    const std::string label = std::string(starter.name) + " across " + switch_name(way) + ": ";
    TempDir dir;
    UsersWindow window(dir.path());
    if (!window.on_bus()) return label + "dbus-daemon did not start";
    if (window.title_once("a.csv") != "a.csv") return label + "no window: " + window.process().stderr_text();
    if (!window.focus()) return label + "the window took no focus";
    for (const std::string& words : starter.begin) {
        if (!orlith_e2e::xdotool(words)) return label + "xdotool failed";
        std::this_thread::sleep_for(300ms);
    }
    std::string other = "c.csv";
    bool switched = true;
    switch (way) {
        case UserSwitch::BusOpen: switched = window.hand_over_by_bus("c.csv"); break;
        case UserSwitch::LaterLaunch: switched = window.hand_over_by_launch("c.csv"); break;
        case UserSwitch::NewWorkbook:
            other = "Book1";  // the blank workbook gave way to a.csv, so the name is free again
            switched = orlith_e2e::xdotool("key ctrl+n");
            break;
    }
    if (!switched) return label + "the other workbook was not handed over";
    std::this_thread::sleep_for(500ms);
    if (!orlith_e2e::xdotool(starter.end)) return label + "xdotool failed";
    // The other workbook is active now, unchanged; under a dialog Ctrl+N reaches no one.
    // The title is read once the window has taken the keys, not while they are on their way.
    std::this_thread::sleep_for(800ms);
    const std::string after = window.title_once(other);
    if (after != other && !(way == UserSwitch::NewWorkbook && after == starter.own_title))
        return label + "the active workbook reads \"" + after + "\", not \"" + other + "\"";
    const std::string own = starter.own_title.substr(0, starter.own_title.find(' '));
    if (!window.hand_over_by_bus(own)) return label + "a.csv could not be brought forward";
    if (const std::string seen = window.title_once(starter.own_title); seen != starter.own_title)
        return label + "a.csv reads \"" + seen + "\", not \"" + starter.own_title + "\"";
    return std::nullopt;
}

bool has_tools(std::string& missing) {
    for (const char* tool : {"xdotool", "gdbus"})
        if (!run_quietly(std::string("command -v ") + tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing.empty();
}

#define BINDING_NEEDS_TOOLS()                                                                             \
    do {                                                                                                  \
        ORLITH_E2E_NEEDS_DISPLAY();                                                                       \
        std::string missing;                                                                              \
        if (!has_tools(missing)) {                                                                        \
            if (orlith_e2e::in_ci()) FAIL() << missing << " missing (Debian xdotool, libglib2.0-bin)";   \
            GTEST_SKIP() << missing << " missing (Debian xdotool, libglib2.0-bin)";                       \
        }                                                                                                 \
    } while (false)

// The seeds to run: "first-last" from the environment, else three.
std::pair<std::uint64_t, std::uint64_t> binding_seeds() {
    const char* text = std::getenv("ORLITH_BINDING_SEEDS");
    if (text == nullptr || *text == '\0') return {1, 3};
    char* end = nullptr;
    const std::uint64_t first = std::strtoull(text, &end, 10);
    return {first, *end == '-' ? std::strtoull(end + 1, nullptr, 10) : first};
}

}  // namespace

// The reported cases: Sort, Format Cells, an entry and the window's own chooser
// begun in one workbook, another file opened from outside meanwhile; only the
// first changes.
TEST(WorkbookBinding, WhatWasBegunInOneWorkbookEndsInIt) {
    BINDING_NEEDS_TOOLS();
    const auto& all = starters();
    const struct {
        std::size_t starter;
        UserSwitch way;
    } cases[] = {{2, UserSwitch::LaterLaunch}, {3, UserSwitch::BusOpen}, {0, UserSwitch::BusOpen}, {6, UserSwitch::BusOpen}};
    for (const auto& c : cases) {
        const auto broken = run_case(all[c.starter], c.way);
        EXPECT_FALSE(broken) << *broken;
    }
}

// Each seed draws a command and a way to make another workbook active.
TEST(WorkbookBinding, RandomCommandsAndSwitchesChangeOnlyTheirOwnWorkbook) {
    BINDING_NEEDS_TOOLS();
    const auto [first, last] = binding_seeds();
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        std::mt19937_64 draw(seed);
        const Starter& starter = starters()[draw() % starters().size()];
        const UserSwitch way = USER_SWITCHES[draw() % std::size(USER_SWITCHES)];
        const auto broken = run_case(starter, way);
        EXPECT_FALSE(broken) << "seed " << seed << ": " << *broken;
        std::cout << "seed " << seed << ": " << starter.name << " across " << switch_name(way) << ": "
                  << (broken ? "broken" : "held") << std::endl;
    }
}

// An agent's window, started with these files and a PATH without zenity, focused for real keys.
struct AgentsWindow {
    explicit AgentsWindow(const std::vector<std::string>& files, const fs::path& no_programs)
        : orlith(files, {}, {{"PATH", no_programs.string()}}) {
        if (!orlith.listening()) return;
        if (auto client = orlith.client()) agent.emplace(std::move(*client));
        if (!agent) return;
        orlith_e2e::focus_grid(*agent);
        if (const auto window = x.wait_window(orlith.process().pid(), 10s))
            focused = orlith_e2e::xdotool("windowfocus --sync " + std::to_string(window->id));
    }
    json inspect_until(const std::function<bool(const json&)>& done) { return agent->inspect_until(done); }

    orlith_e2e::Controlled orlith;
    orlith_e2e::XSession x;
    std::optional<orlith_e2e::Agent> agent;
    bool focused = false;
};

json titles_and_flags(const json& inspected) {
    json list = json::array();
    for (const json& doc : inspected["documents"]) list.push_back({doc["title"], doc["dirty"]});
    return list;
}

// An agent's new workbook while the window's own chooser is open: the file chosen
// is written from the workbook the chooser was opened for.
TEST(WorkbookBinding, TheWindowsOwnChooserSavesTheWorkbookItWasOpenedFor) {
    BINDING_NEEDS_TOOLS();
    TempDir dir;
    std::ofstream(dir.path() / "a.csv") << "n\n1\n";
    fs::create_directories(dir.path() / "no-programs");
    AgentsWindow window({(dir.path() / "a.csv").string()}, dir.path() / "no-programs");
    ASSERT_TRUE(window.focused) << window.orlith.process().stderr_text();
    window.inspect_until([](const json& got) { return got["documents"][0]["title"] == "a.csv"; });
    for (const char* words : {"key F12", "key ctrl+a", "type --delay 30 saved.xlsx"})
        ASSERT_TRUE(orlith_e2e::xdotool(words));
    window.inspect_until([](const json& got) {
        return got["dialog"].value("values", json::object()).value("name", "") == "saved.xlsx";
    });
    ASSERT_EQ(window.agent->ask("command", {{"command", "file.new"}})["ok"], true);
    ASSERT_TRUE(orlith_e2e::xdotool("key Return"));
    const json seen = window.inspect_until([](const json& got) { return got["dialog"].is_null(); });
    EXPECT_EQ(titles_and_flags(seen), json::parse(R"([["saved.xlsx", false], ["Book1", false]])"));
    EXPECT_EQ(seen["activeDocument"], 1) << "the agent's workbook stays active";
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "saved.xlsx"));
}

// Files handed over together are taken in turn: each protected one asks for its
// password when the one before is done, and those that failed are listed in one message.
TEST(OutsideFiles, EachProtectedFileAsksInTurnAndEveryFailureIsReported) {
    BINDING_NEEDS_TOOLS();
    TempDir dir;
    std::vector<std::string> files;
    for (const char* name : {"enc1.xlsx", "missing1.csv", "enc2.xlsx", "enc3.xlsx", "plain.csv", "missing2.csv"})
        files.push_back((dir.path() / name).string());
    for (const int i : {0, 2, 3}) fs::copy_file(fs::path(ORLITH_CORPUS_DIR) / "agile_secret.xlsx", files[i]);
    std::ofstream(files[4]) << "p\n1\n";
    fs::create_directories(dir.path() / "no-programs");
    AgentsWindow window(files, dir.path() / "no-programs");
    ASSERT_TRUE(window.focused) << window.orlith.process().stderr_text();
    for (const int i : {0, 2, 3}) {
        const json asked = window.inspect_until([&](const json& got) {
            return got["dialog"].is_object() && got["dialog"]["values"].value("path", "") == files[i];
        });
        ASSERT_EQ(asked["dialog"]["name"], "openPassword") << files[i];
        ASSERT_TRUE(orlith_e2e::xdotool("type --delay 30 secret"));
        ASSERT_TRUE(orlith_e2e::xdotool("key Return"));
    }
    const json seen = window.inspect_until([](const json& got) { return got["message"].is_object(); });
    EXPECT_TRUE(seen["dialog"].is_null());
    EXPECT_EQ(titles_and_flags(seen),
              json::parse(R"([["enc1.xlsx", false], ["enc2.xlsx", false], ["enc3.xlsx", false], ["plain.csv", false]])"));
    ASSERT_TRUE(seen["message"].is_object()) << seen.dump();
    const std::string text = seen["message"].value("text", "");
    const auto gap = text.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << text;
    EXPECT_NE(text.substr(0, gap).find(files[1]), std::string::npos) << text;
    EXPECT_NE(text.substr(gap).find(files[5]), std::string::npos) << text;
}

namespace {

// What an agent does to another workbook meanwhile, by its commands.
enum class AgentSwitch { Activate, NewWorkbook, OpenFile, CloseAnother };
constexpr AgentSwitch AGENT_SWITCHES[] = {AgentSwitch::Activate, AgentSwitch::NewWorkbook, AgentSwitch::OpenFile,
                                          AgentSwitch::CloseAnother};

const char* agent_switch_name(AgentSwitch way) {
    switch (way) {
        case AgentSwitch::Activate: return "the window list";
        case AgentSwitch::NewWorkbook: return "a new workbook";
        case AgentSwitch::OpenFile: return "an agent's open";
        case AgentSwitch::CloseAnother: return "closing another workbook";
    }
    return "";
}

bool agent_ok(orlith_e2e::Agent& agent, const std::string& command, const json& params = json::object()) {
    return agent.ask("command", {{"command", command}, {"params", params}})["ok"] == true;
}

// One run in an agent's window holding b.csv and a.csv (active): begun in a.csv by
// real keys, another workbook made active by the agent, ended by real keys. Every
// workbook but a.csv keeps its cells, its undo list and its saved state. (A paste
// that waits for Enter may land in a.csv once it is active again.)
std::optional<std::string> run_agent_case(const Starter& starter, AgentSwitch way) {
    const std::string label = std::string(starter.name) + " across " + agent_switch_name(way) + ": ";
    TempDir dir;
    std::ofstream(dir.path() / "a.csv") << "n,s\n3,c\n1,a\n2,b\n";
    std::ofstream(dir.path() / "b.csv") << "b\n1\n";
    std::ofstream(dir.path() / "c.csv") << "x\n1\n";
    fs::create_directories(dir.path() / "no-programs");
    AgentsWindow window({(dir.path() / "b.csv").string(), (dir.path() / "a.csv").string()},
                        dir.path() / "no-programs");
    if (!window.focused) return label + "no window: " + window.orlith.process().stderr_text();
    orlith_e2e::Agent& agent = *window.agent;
    window.inspect_until([](const json& got) { return got["documents"].size() == 2 && got["activeDocument"] == 1; });
    if (!agent_ok(agent, "window.activate", {{"index", 0}})) return label + "cannot look at b.csv";
    const json b_cells = agent.ask("sheet.read", {{"range", "A1:C5"}})["result"];
    if (!agent_ok(agent, "window.activate", {{"index", 1}})) return label + "cannot bring a.csv back";
    for (const std::string& words : starter.begin) {
        if (!orlith_e2e::xdotool(words)) return label + "xdotool failed";
        std::this_thread::sleep_for(300ms);
    }
    bool done = true;
    switch (way) {
        case AgentSwitch::Activate: done = agent_ok(agent, "window.activate", {{"index", 0}}); break;
        case AgentSwitch::NewWorkbook: done = agent_ok(agent, "file.new"); break;
        case AgentSwitch::OpenFile: done = agent_ok(agent, "file.open", {{"path", (dir.path() / "c.csv").string()}}); break;
        case AgentSwitch::CloseAnother:
            done = agent_ok(agent, "window.activate", {{"index", 0}}) && agent_ok(agent, "file.close");
            break;
    }
    if (!done) return label + "the agent's switch failed";
    if (!orlith_e2e::xdotool(starter.end)) return label + "xdotool failed";
    const json seen = window.inspect_until([](const json& got) { return got["dialog"].is_null() && got["editor"].is_null(); });
    const bool a_changes = starter.own_title.ends_with("Edited");
    // The others keep their names too: a save under a new name renames only a.csv.
    const std::size_t others_left = way == AgentSwitch::Activate ? 1 : way == AgentSwitch::CloseAnother ? 0 : 2;
    std::size_t others = 0;
    for (const json& doc : seen["documents"]) {
        const std::string title = doc["title"];
        const bool own = title == "a.csv" || title == "saved.xlsx";
        others += !own;
        if (own && a_changes && doc["dirty"] != true) return label + "a.csv did not change";
        if (!own && doc["dirty"] == true) return label + title + " changed";
    }
    if (others != others_left) return label + "the workbooks are " + seen["documents"].dump();
    // The others' cells and undo lists, each workbook looked at in turn.
    for (std::size_t i = 0; i < seen["documents"].size(); ++i) {
        const std::string title = seen["documents"][i]["title"];
        if (title == "a.csv" || title == "saved.xlsx") continue;
        if (!agent_ok(agent, "window.activate", {{"index", i}})) return label + "cannot look at " + title;
        if (!agent.ask("command", {{"command", "history.list"}})["result"]["undo"].empty())
            return label + title + " has an undo entry";
        if (title == "b.csv" && agent.ask("sheet.read", {{"range", "A1:C5"}})["result"] != b_cells)
            return label + "b.csv's cells changed";
    }
    return std::nullopt;
}

}  // namespace

// Each seed draws a command and an agent's way to make another workbook active meanwhile.
TEST(WorkbookBinding, RandomCommandsAcrossAnAgentsSwitchesChangeOnlyTheirOwnWorkbook) {
    BINDING_NEEDS_TOOLS();
    const auto [first, last] = binding_seeds();
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        std::mt19937_64 draw(seed);
        const Starter& starter = starters()[draw() % starters().size()];
        const AgentSwitch way = AGENT_SWITCHES[draw() % std::size(AGENT_SWITCHES)];
        const auto broken = run_agent_case(starter, way);
        EXPECT_FALSE(broken) << "seed " << seed << ": " << *broken;
        std::cout << "seed " << seed << ": " << starter.name << " across " << agent_switch_name(way) << ": "
                  << (broken ? "broken" : "held") << std::endl;
    }
}
