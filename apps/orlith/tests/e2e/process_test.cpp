/*
 * Runs the real binary as a child process and judges it from outside: exit status, output, window
 * properties and the files it leaves under its home directory. The first tests end without a
 * window; the OrlithWindow tests need a display, close the window with a delete request and wait
 * for the exit before they read the state files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "display.h"
#include "launcher.h"

using namespace std::chrono_literals;
using orlith_e2e::Launched;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(OrlithProcess, VersionPrintsOneLineAndCreatesNothing) {
    // The version flag must win both after another option and after a file name.
    for (const auto& args : {std::vector<std::string>{"--sample", "-V"}, {"a.xlsx", "--version"}}) {
        Launched orlith(orlith_e2e::orlith_binary(), args);
        EXPECT_EQ(orlith.wait_exit(10s), 0);
        EXPECT_EQ(orlith.stdout_text(), "Plenara Zarara 0.7.0\n");
        EXPECT_TRUE(fs::is_empty(orlith.home()));
    }
}

TEST(OrlithProcess, WithoutADisplayItSaysWhyAndEndsWithStatus1) {
    Launched orlith(orlith_e2e::orlith_binary(), {}, {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
    EXPECT_EQ(orlith.wait_exit(20s), 1);
    const std::string err = orlith.stderr_text();
    EXPECT_TRUE(contains(err, "Error: ")) << err;
}

TEST(OrlithProcess, TheUpdaterIsStartedWithItsArgumentsAndNotWaitedFor) {
    const fs::path dir = fs::temp_directory_path() / ("orlith_e2e_updater_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The binary is copied so that a made plenara-update can sit beside it.
    fs::copy_file(orlith_e2e::orlith_binary(), dir / "orlith");
    const fs::path record = dir / "arguments";
    // The script writes to a .tmp name and then renames it, so the record never appears half
    // written to the loop that polls for it. Its final sleep of 5 seconds is what would give away
    // a start-up that waits.
    std::ofstream(dir / "plenara-update") << "#!/bin/sh\necho \"$@\" > '" << record.string() << ".tmp'\nmv '"
                                          << record.string() << ".tmp' '" << record.string() << "'\nsleep 5\n";
    fs::permissions(dir / "plenara-update", fs::perms::owner_all);

    const auto started = std::chrono::steady_clock::now();
    Launched orlith(dir / "orlith", {"-V"});
    EXPECT_EQ(orlith.wait_exit(10s), 0);
    // The limit lies below the script's 5-second sleep, so waiting for the updater to end would
    // exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "start-up waited for the updater";
    // The updater may still be running after orlith has ended, so its record gets up to 500 × 10
    // ms, about 5 seconds, to appear.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(read_text(record), "--background --app orlith --version 0.7.0\n");
    fs::remove_all(dir);
}

TEST(OrlithWindow, OpensTitledAndCloseEndsWithStatus0AndTheStateFiles) {
    ORLITH_E2E_NEEDS_DISPLAY();
    // The unknown sample must not stop the window from opening; it is expected as a warning in the
    // log. LANGUAGE, LC_ALL and LC_MESSAGES are nulled because they take precedence over LANG,
    // which is to give "fr".
    Launched orlith(orlith_e2e::orlith_binary(), {"--sample", "nope"}, {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", nullptr},
                                                                        {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}});
    orlith_e2e::XSession x;
    const auto window = x.wait_window(orlith.pid(), 30s);
    ASSERT_TRUE(window) << orlith.stderr_text();
    EXPECT_EQ(window->title, "Plenara Zarara");
    EXPECT_EQ(window->wm_class, "orlith");
    EXPECT_EQ(window->width, 1440);
    EXPECT_EQ(window->height, 900);
    // A restart for the heap's huge pages keeps the name ps and pgrep find it by.
    EXPECT_EQ(read_text("/proc/" + std::to_string(orlith.pid()) + "/comm"), "orlith\n");

    x.send_delete(window->id);
    EXPECT_EQ(orlith.wait_exit(20s), 0);
    const std::string err = orlith.stderr_text();
    EXPECT_TRUE(contains(err, " WARN  [main] orlith: sample nope: ")) << err;
    const fs::path config = orlith.config();
    const std::string ui = read_text(config / "ui.json");
    EXPECT_TRUE(contains(ui, "\"language\": \"fr\"")) << ui;
    EXPECT_TRUE(contains(ui, "\"systemTheme\": true")) << ui;
    EXPECT_TRUE(fs::exists(config / "prefs.json"));
    const std::string log = read_text(config / "logs/orlith.log");
    EXPECT_TRUE(contains(log, " INFO  [main] orlith: Plenara Zarara 0.7.0, log file ")) << log;
    // Dear ImGui by default writes imgui.ini to the working directory.
    EXPECT_FALSE(fs::exists(orlith.home().parent_path() / "imgui.ini"));
}

TEST(OrlithWindow, TheStateFilesFollowTheEnvironment) {
    ORLITH_E2E_NEEDS_DISPLAY();
    struct Case {
        const char* name;
        std::map<std::string, const char*> env;
        const char* ui_json_before;  // null: none
        const char* ui_json_part;    // null: nothing at all under HOME afterwards
    };
    // The last two cases differ in the stored language: the string "de" is kept, while the number
    // 3 gives way to "fr" from LANG.
    const Case cases[] = {
        {"no prefs, empty but present", {{"ORLITH_NO_PREFS", ""}}, nullptr, nullptr},
        {"no HOME", {{"HOME", nullptr}}, nullptr, nullptr},
        {"the file's language", {}, R"({"language": "de"})", "\"language\": \"de\""},
        {"a language that is no tag", {}, R"({"language": 3})", "\"language\": \"fr\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = c.env;
        // Inserting into a map leaves existing keys alone, so a case's own entry would win over
        // these defaults.
        env.insert({{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", nullptr}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}});
        std::map<std::string, std::string> files;
        // The key is a path relative to the home directory, and the file has to be there before
        // the process starts.
        if (c.ui_json_before != nullptr) files[".config/Plenara Zarara/ui.json"] = c.ui_json_before;
        Launched orlith(orlith_e2e::orlith_binary(), {}, env, files);
        orlith_e2e::XSession x;
        const auto window = x.wait_window(orlith.pid(), 30s);
        ASSERT_TRUE(window) << orlith.stderr_text();
        x.send_delete(window->id);
        EXPECT_EQ(orlith.wait_exit(20s), 0);
        if (c.ui_json_part == nullptr) {
            EXPECT_TRUE(fs::is_empty(orlith.home()));
        } else {
            const std::string ui = read_text(orlith.config() / "ui.json");
            EXPECT_TRUE(contains(ui, c.ui_json_part)) << ui;
        }
    }
}
