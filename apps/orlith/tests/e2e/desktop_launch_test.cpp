#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../private_bus.h"
#include "../temp_dir.h"
#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "launcher.h"
#include "orlith_test.h"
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

// The program and its desktop files installed into `prefix`, as a user's `cmake --install` does.
bool install_into(const fs::path& prefix) {
    return run(std::string(ORLITH_CMAKE) + " --install " + quoted(ORLITH_BUILD_DIR) + " --prefix " + quoted(prefix) +
               " > /dev/null") == 0;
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

// The titles of the window's open workbooks once the last one is `last`
// (the untouched blank workbook gives way to the first file opened).
std::vector<std::string> titles_once_last_is(orlith_e2e::Agent& agent, const std::string& last) {
    return titles_of(agent.inspect_until([&](const json& got) {
        const auto titles = titles_of(got);
        return !titles.empty() && titles.back() == last;
    }));
}

// A running window on a private session bus, and workbooks to hand it.
class DesktopLaunch : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon did not start (Debian dbus)";
        fs::copy_file(fs::path(ORLITH_CORPUS_DIR) / "cells.xlsx", dir.path() / "a.xlsx");
        std::ofstream(dir.path() / "b.csv") << "x,y\n1,2\n";
        fs::copy_file(fs::path(ORLITH_CORPUS_DIR) / "errors.xlsx", dir.path() / "c.xlsx");
        ASSERT_NO_FATAL_FAILURE(start({}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}));
        ASSERT_EQ(titles_of(agent->ask("ui.inspect")["result"]).size(), 1u);
    }

    orlith_test::PrivateBus bus;
    TempDir dir;
};

}  // namespace

TEST(DesktopInstall, PutsTheProgramItsEntryIconsAndBusServiceUnderThePrefix) {
    TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    ASSERT_TRUE(install_into(prefix));
    const fs::path entry = prefix / "share/applications" / (std::string(APP_ID) + ".desktop");
    for (const fs::path& file : {prefix / "bin/orlith", entry,
                                 prefix / "share/dbus-1/services" / (std::string(APP_ID) + ".service")})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (const std::uint32_t size : {48u, 128u, 256u}) {
        const auto icon = prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                          "apps" / (std::string(APP_ID) + ".png");
        EXPECT_EQ(png_width(icon), size) << icon;
    }
    std::ifstream service(prefix / "share/dbus-1/services" / (std::string(APP_ID) + ".service"));
    const std::string text{std::istreambuf_iterator<char>(service), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Exec=" + (prefix / "bin/orlith").string() + "\n"), std::string::npos) << text;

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
                    {{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()}});
    EXPECT_EQ(second.wait_exit(HAND_OVER_BOUND), 0) << second.stderr_text();
    EXPECT_EQ(titles_once_last_is(*agent, "b.csv"), (std::vector<std::string>{"a.xlsx", "b.csv"}))
        << orlith->process().stderr_text();
}

TEST_F(DesktopLaunch, OpenOverTheBusOpensLocalFilesAndSkipsOtherUris) {
    const std::string call = "DBUS_SESSION_BUS_ADDRESS='" + bus.address() + "' gdbus call --session --dest " + APP_ID +
                             " --object-path /org/plenara/Zarara --method org.freedesktop.Application.Open " +
                             "\"['https://example.com/x.xlsx', 'file://" + (dir.path() / "c.xlsx").string() +
                             "']\" '{}' > /dev/null";
    ASSERT_EQ(run(call), 0) << call;
    EXPECT_EQ(titles_once_last_is(*agent, "c.xlsx"), std::vector<std::string>{"c.xlsx"});
}

TEST_F(DesktopLaunch, XdgOpenWithTheInstalledEntryAsDefaultReachesTheRunningWindow) {
    if (run("command -v xdg-open > /dev/null && command -v xdg-mime > /dev/null") != 0) {
        if (orlith_e2e::in_ci()) FAIL() << "xdg-open is missing (Debian xdg-utils)";
        GTEST_SKIP() << "xdg-open is missing (Debian xdg-utils)";
    }
    const fs::path prefix = dir.path() / "prefix";
    ASSERT_TRUE(install_into(prefix));
    const std::string env = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME=" +
                            quoted(prefix / "share") + " XDG_DATA_DIRS=/usr/share XDG_CONFIG_HOME=" +
                            quoted(dir.path() / "config") + " PATH=" + quoted(prefix / "bin") +
                            ":/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS='" + bus.address() + "' ";
    ASSERT_EQ(run(env + "xdg-mime default " + APP_ID +
                  ".desktop application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
              0);
    ASSERT_EQ(run(env + "xdg-open " + quoted(dir.path() / "c.xlsx")), 0);
    EXPECT_EQ(titles_once_last_is(*agent, "c.xlsx"), std::vector<std::string>{"c.xlsx"})
        << orlith->process().stderr_text();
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
