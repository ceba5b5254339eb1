#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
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
#include "orlith_core/sanitized.h"

using namespace std::chrono_literals;
using nlohmann::json;
using orlith_e2e::Launched;
namespace fs = std::filesystem;

namespace {

constexpr const char* APP_ID = "org.plenara.Zarara";
// A second launch hands over and ends within 2 s; the sanitizers' build starts several times slower.
#if ORLITH_ADDRESS_SANITIZER
constexpr auto HAND_OVER_BOUND = 20s;
#else
constexpr auto HAND_OVER_BOUND = 2s;
#endif

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

int run(const std::string& command) { return std::system(command.c_str()); }

// The program and its desktop files installed into `prefix`, as a user's
// `cmake --install` does, and the install's manifest copied to `manifest`.
// One install at a time: each writes the build's manifest.
bool install_into(const fs::path& prefix, const fs::path& manifest = "/dev/null") {
    const fs::path build(ORLITH_BUILD_DIR);
    return run("flock " + quoted(build / "install.lock") + " sh -c \"" + ORLITH_CMAKE + " --install " +
               quoted(build) + " --prefix " + quoted(prefix) + " > /dev/null && cp " +
               quoted(build / "install_manifest.txt") + " " + quoted(manifest) + "\"") == 0;
}

std::uint32_t png_width(const fs::path& png) {
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return std::uint32_t(header[16]) << 24 | std::uint32_t(header[17]) << 16 | std::uint32_t(header[18]) << 8 |
           header[19];
}

std::vector<std::string> titles_of(const json& inspected) {
    std::vector<std::string> titles;
    for (const auto& doc : inspected["documents"]) titles.push_back(doc.value("title", ""));
    return titles;
}

// The title of the process's window (its active workbook's) once `done` holds
// of it, or the last one seen within `bound`.
template <typename Done>
std::string title_when(orlith_e2e::XSession& x, pid_t pid, std::chrono::milliseconds bound, Done done) {
    std::string seen;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        if (const auto window = x.wait_window(pid, 1s)) seen = window->title;
        if (done(seen)) break;
        std::this_thread::sleep_for(20ms);
    }
    return seen;
}

std::string title_once(orlith_e2e::XSession& x, pid_t pid, const std::string& expected) {
    return title_when(x, pid, 30s, [&](const std::string& seen) { return seen == expected; });
}

// A user's window (no control channel) on a private session bus, owning the
// desktop's name, and workbooks to hand it.
class DesktopLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        ORLITH_E2E_NEEDS(!bus.address().empty(), "dbus-daemon did not start (Debian dbus)");
        fs::copy_file(fs::path(ORLITH_CORPUS_DIR) / "cells.xlsx", dir.path() / "a.xlsx");
        std::ofstream(dir.path() / "b.csv") << "x,y\n1,2\n";
        fs::copy_file(fs::path(ORLITH_CORPUS_DIR) / "errors.xlsx", dir.path() / "c.xlsx");
        user.emplace(orlith_e2e::orlith_binary(), std::vector<std::string>{}, on_bus());
        // The window is named for the program until its first frame names its workbook.
        first_title = title_when(x, user->pid(), 30s,
                                 [](const std::string& seen) { return !seen.empty() && seen != "Plenara Zarara"; });
        ASSERT_EQ(first_title, "Book1") << user->stderr_text();
    }

    std::map<std::string, const char*> on_bus() const { return {{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()}}; }
    std::string user_title_once(const std::string& expected) { return title_once(x, user->pid(), expected); }
    // The user's window's title after a second, or the first other one it shows before.
    std::string user_title_for_a_second() {
        return title_when(x, user->pid(), 1s, [&](const std::string& seen) { return seen != first_title; });
    }

    orlith_test::PrivateBus bus;
    TempDir dir;
    orlith_e2e::XSession x;
    std::optional<Launched> user;
    std::string first_title;
};

}  // namespace

std::string text_of(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopInstall, PutsTheProgramItsEntryIconsAndBusServiceUnderThePrefix) {
    TempDir dir;
    // A space in the prefix: the entry and the service must quote the program's path.
    ORLITH_E2E_NEEDS(run("command -v update-desktop-database > /dev/null && command -v gtk-update-icon-cache > /dev/null "
                         "&& command -v gio > /dev/null") == 0,
                     "update-desktop-database, gtk-update-icon-cache or gio is missing (Debian desktop-file-utils, "
                     "gtk-update-icon-cache, libglib2.0-bin)");
    const fs::path prefix = dir.path() / "my prefix";
    ASSERT_TRUE(install_into(prefix, dir.path() / "manifest"));
    const fs::path entry = prefix / "share/applications" / (std::string(APP_ID) + ".desktop");
    const fs::path service = prefix / "share/dbus-1/services" / (std::string(APP_ID) + ".service");
    for (const fs::path& file : {prefix / "bin/orlith", entry, service}) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (const std::uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const auto icon = prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                          "apps" / (std::string(APP_ID) + ".png");
        EXPECT_EQ(png_width(icon), size) << icon;
    }
    // Named by its installed path, so the entry works with the prefix's bin off PATH.
    const std::string program = (prefix / "bin/orlith").string();
    EXPECT_NE(text_of(service).find("\nExec=\"" + program + "\"\n"), std::string::npos) << text_of(service);
    EXPECT_NE(text_of(entry).find("\nExec=\"" + program + "\" %F\n"), std::string::npos) << text_of(entry);
    EXPECT_NE(text_of(entry).find("\nTryExec=" + program + "\n"), std::string::npos) << text_of(entry);

    // Uninstalling by the manifest leaves only the desktop's caches, which the
    // install refreshed: GIO offers the program for its types at once.
    std::ifstream manifest(dir.path() / "manifest");
    std::set<fs::path> listed;
    for (std::string line; std::getline(manifest, line);) listed.insert(line);
    std::set<fs::path> caches;
    for (const auto& file : fs::recursive_directory_iterator(prefix))
        if (!file.is_directory() && !listed.contains(file.path())) caches.insert(file.path());
    EXPECT_EQ(caches, (std::set<fs::path>{prefix / "share/applications/mimeinfo.cache",
                                          prefix / "share/icons/hicolor/icon-theme.cache"}));
    const std::string gio_mime = "env XDG_DATA_HOME=" + quoted(dir.path() / "none") + " XDG_CONFIG_HOME=" +
                                 quoted(dir.path() / "none") + " XDG_DATA_DIRS=" + quoted(prefix / "share") +
                                 ":/usr/share gio mime application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    EXPECT_EQ(run(gio_mime + " | grep -q '^\t" + APP_ID + ".desktop$'"), 0) << gio_mime;

    if (run("command -v desktop-file-validate > /dev/null") != 0) {
        if (orlith_e2e::in_ci()) FAIL() << "desktop-file-validate is missing (Debian desktop-file-utils)";
    } else {
        EXPECT_EQ(run("desktop-file-validate " + quoted(entry)), 0);
    }
    // Nothing it needs lies beside the build tree.
    fs::create_directories(dir.path() / "elsewhere");
    Launched installed(prefix / "bin/orlith", {"-V"});
    EXPECT_EQ(installed.wait_exit(10s), 0);
    EXPECT_EQ(installed.stdout_text(), "Plenara Zarara 0.7.0\n");
    EXPECT_EQ(run("cd " + quoted(dir.path() / "elsewhere") + " && " + quoted(prefix / "bin/orlith") +
                  " -V > /dev/null"),
              0);
}

TEST_F(DesktopLaunch, ASecondLaunchHandsItsFilesToTheRunningWindowInOrder) {
    Launched second(orlith_e2e::orlith_binary(), {(dir.path() / "a.xlsx").string(), (dir.path() / "b.csv").string()},
                    on_bus());
    EXPECT_EQ(second.wait_exit(HAND_OVER_BOUND), 0) << second.stderr_text();
    EXPECT_EQ(user_title_once("b.csv"), "b.csv") << user->stderr_text();
}

TEST_F(DesktopLaunch, OpenOverTheBusOpensLocalFilesAndSkipsOtherUris) {
    const std::string call = "DBUS_SESSION_BUS_ADDRESS='" + bus.address() + "' gdbus call --session --dest " + APP_ID +
                             " --object-path /org/plenara/Zarara --method org.freedesktop.Application.Open " +
                             "\"['file://" + (dir.path() / "c.xlsx").string() +
                             "', 'https://example.com/x.xlsx']\" '{}' > /dev/null";
    ASSERT_EQ(run(call), 0) << call;
    EXPECT_EQ(user_title_once("c.xlsx"), "c.xlsx");
}

TEST_F(DesktopLaunch, XdgOpenWithTheInstalledEntryAsDefaultReachesTheRunningWindow) {
    ORLITH_E2E_NEEDS(run("command -v xdg-open > /dev/null && command -v xdg-mime > /dev/null") == 0,
                     "xdg-open is missing (Debian xdg-utils)");
    const fs::path prefix = dir.path() / "prefix";
    ASSERT_TRUE(install_into(prefix));
    // The bin folder off PATH: the entry names the program by its installed path.
    const std::string env = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME=" +
                            quoted(prefix / "share") + " XDG_DATA_DIRS=/usr/share XDG_CONFIG_HOME=" +
                            quoted(dir.path() / "config") + " PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS='" +
                            bus.address() + "' ";
    ASSERT_EQ(run(env + "xdg-mime default " + APP_ID +
                  ".desktop application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
              0);
    ASSERT_EQ(run(env + "xdg-open " + quoted(dir.path() / "c.xlsx")), 0);
    EXPECT_EQ(user_title_once("c.xlsx"), "c.xlsx") << user->stderr_text();
}

// Options are read before anything is handed over: none of them reaches the window.
TEST_F(DesktopLaunch, HelpAndUnknownOptionsStayWithTheLaunch) {
    const std::string c_xlsx = (dir.path() / "c.xlsx").string();
    Launched help(orlith_e2e::orlith_binary(), {c_xlsx, "--help"}, on_bus());
    EXPECT_EQ(help.wait_exit(HAND_OVER_BOUND), 0);
    EXPECT_TRUE(help.stdout_text().starts_with("Usage: orlith [OPTION]... [FILE]...\n")) << help.stdout_text();
    EXPECT_EQ(user_title_for_a_second(), first_title);
    Launched unknown(orlith_e2e::orlith_binary(), {c_xlsx, "--hepl"}, on_bus());
    EXPECT_EQ(unknown.wait_exit(HAND_OVER_BOUND), 2);
    EXPECT_NE(unknown.stderr_text().find("unknown option \"--hepl\""), std::string::npos) << unknown.stderr_text();
    EXPECT_EQ(user_title_for_a_second(), first_title);
    // A file after "--" may begin with a dash; it still goes to the running window.
    fs::copy_file(dir.path() / "b.csv", dir.path() / "-d.csv");
    EXPECT_EQ(run("cd " + quoted(dir.path()) + " && DBUS_SESSION_BUS_ADDRESS='" + bus.address() + "' " +
                  quoted(orlith_e2e::orlith_binary()) + " -- -d.csv"),
              0);
    EXPECT_EQ(user_title_once("-d.csv"), "-d.csv") << user->stderr_text();
}

// Windows for agents and samples stay off the desktop's name: with only such
// a window running, a user's launch opens a window of its own, and the
// agent's workbook is not the user's file.
TEST(DesktopLaunchBesideAgents, AUsersLaunchOpensAWindowOfItsOwn) {
    ORLITH_E2E_NEEDS_DISPLAY();
    orlith_test::PrivateBus bus;
    ORLITH_E2E_NEEDS(!bus.address().empty(), "dbus-daemon did not start (Debian dbus)");
    TempDir dir;
    std::ofstream(dir.path() / "b.csv") << "x\n1\n";
    const std::map<std::string, const char*> on_bus{{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()}};
    orlith_e2e::XSession x;
    struct Case {
        const char* how;
        std::vector<std::string> args;
        std::map<std::string, const char*> env;
    };
    const Case cases[] = {
        {"--sample", {"--sample"}, {}},
        {"ORLITH_CONTROL_PORT", {}, {{"ORLITH_CONTROL_PORT", "none"}}},
    };
    for (const auto& c : cases) {
        auto env = on_bus;
        env.insert(c.env.begin(), c.env.end());
        Launched own(orlith_e2e::orlith_binary(), c.args, env);
        ASSERT_TRUE(x.wait_window(own.pid(), 30s)) << c.how << own.stderr_text();
        Launched users(orlith_e2e::orlith_binary(), {(dir.path() / "b.csv").string()}, on_bus);
        EXPECT_EQ(title_once(x, users.pid(), "b.csv"), "b.csv") << c.how << users.stderr_text();
        EXPECT_FALSE(users.wait_exit(0ms)) << c.how;
    }
    orlith_e2e::Controlled agent({}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(agent.listening()) << agent.process().stderr_text();
    Launched users(orlith_e2e::orlith_binary(), {(dir.path() / "b.csv").string()}, on_bus);
    EXPECT_EQ(title_once(x, users.pid(), "b.csv"), "b.csv") << users.stderr_text();
    auto client = agent.client();
    ASSERT_TRUE(client);
    orlith_e2e::Agent driver(std::move(*client));
    const auto titles = titles_of(driver.ask("ui.inspect")["result"]);
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "b.csv"), 0);
}

TEST(DesktopLaunchWithoutBus, ASecondLaunchOpensAWindowOfItsOwn) {
    ORLITH_E2E_NEEDS_DISPLAY();
    TempDir dir;
    std::ofstream(dir.path() / "b.csv") << "x\n1\n";
    Launched alone(orlith_e2e::orlith_binary(), {(dir.path() / "b.csv").string()},
                   {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orlith-bus"}});
    orlith_e2e::XSession x;
    const auto window = x.wait_window(alone.pid(), 30s);
    ASSERT_TRUE(window) << alone.stderr_text();
    x.send_delete(window->id);
    EXPECT_EQ(alone.wait_exit(20s), 0);
}
