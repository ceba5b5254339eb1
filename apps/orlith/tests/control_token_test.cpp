/*
 * Follows the control channel's secret from its source to its use: where the token comes from,
 * which file holds it for clients, and how opening the channel joins the two. The first tests call
 * the token and path functions alone, the next write real files below a temporary folder, and the
 * last open channels on a free port and authenticate over a connection. Environment values are
 * handed in as arguments or through a lookup function, so a test picks its own. The tests keep an
 * opened channel in a local variable while they talk to it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "line_client.h"
#include "startup/control.h"
#include "startup/control_token.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using orlith::TokenFile;

// lstat reports a symbolic link's own mode, not its target's. The struct starts zeroed, so an
// absent path gives 0, which equals none of the expected modes. The mask keeps the set-id and
// sticky bits, so a stray one fails the comparison too.
unsigned mode_of(const fs::path& path) {
    struct stat seen {};
    ::lstat(path.c_str(), &seen);
    return seen.st_mode & 07777;
}

TEST(ControlToken, ComesFromTheEnvironmentWhenStrongEnoughElseIsRandom) {
    // A null pointer stands for an unset variable and gets a generated token, unlike the empty
    // string below, which counts as set and is refused. 64 hexadecimal digits of 4 bits can hold
    // 256 bits.
    const auto made = orlith::control_token(nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.value().size(), 64u);
    EXPECT_EQ(made.value().find_first_not_of("0123456789abcdef"), std::string::npos) << made.value();
    EXPECT_NE(orlith::control_token(nullptr).value(), made.value());

    const std::string weak =
        "ORLITH_CONTROL_TOKEN must carry at least 128 bits: its characters times log2 of how many different ones it holds";
    const std::string spaced = "ORLITH_CONTROL_TOKEN must not hold white space or control characters";
    const std::string hex32 = "0123456789abcdef0123456789abcdef";  // 32 x log2(16) = 128
    struct Case {
        std::string given;
        std::string refused;  // empty: taken
    };
    // The limit is inclusive: 32 x 4 is exactly 128 and is taken, 31 x 4 is not. The 33-byte case
    // tells characters from bytes, since 33 bytes of 17 different values would come to 134.9 and
    // pass. Thirty-two spaces carry 0 bits yet expect the white space message, so that check has
    // to come before the one for strength.
    const Case cases[] = {
        {hex32, ""},
        {hex32.substr(1), weak},  // 124
        {"", weak},
        {"abcdefghabcdefgh", weak},  // 48
        {"abcdefghijklmnopqrstuvwxyz0", ""},  // 27 different: 128.4
        {"abcdefghijklmnopqrstuvwxyz", weak},  // 122.2
        {std::string(200, 'a'), weak},  // one character carries nothing however often
        {"éabcdefghijklmnoéabcdefghijklmno", ""},  // characters count, not bytes
        {"éabcdefghijklmnoéabcdefghijklmn", weak},  // 31 characters in 33 bytes
        {std::string(32, ' '), spaced},
        {"0123456789abcdef 0123456789abcdef", spaced},
        {"0123456789abcdef\t0123456789abcdef", spaced},
        {"0123456789abcdef\u30000123456789abcdef", spaced},   // ideographic space
        {"0123456789abcdef\xC2\x85" "0123456789abcdef", spaced},  // next line, a control character
        {"0123456789abcdef\x7f" "0123456789abcdef", spaced},  // delete
        {hex32 + "\u200b", ""},       // a zero-width space is no white space
    };
    for (const Case& c : cases) {
        const auto token = orlith::control_token(c.given.c_str());
        if (c.refused.empty()) {
            EXPECT_EQ(token.value(), c.given);
        } else {
            // Stops the test here, before error() is asked of a result that holds a token.
            ASSERT_FALSE(token) << c.given;
            EXPECT_EQ(token.error(), c.refused) << c.given;
        }
    }
}

// The runtime folder wins only as an absolute path: unset, empty and relative ("run") values fall
// back to the configuration folder, and with neither there is no path. The port is part of the
// name, so channels on different ports do not share a file.
TEST(ControlToken, FileLivesInTheRuntimeFolderElseTheConfigurationFolder) {
    const fs::path config = "/home/u/.config/Plenara Zarara";
    struct Case {
        const char* runtime;
        std::optional<fs::path> config;
        std::optional<fs::path> file;
    };
    const Case cases[] = {
        {"/run/user/1000", config, "/run/user/1000/plenara-zarara/control-7979.token"},
        {nullptr, config, config / "plenara-zarara/control-7979.token"},
        {"", config, config / "plenara-zarara/control-7979.token"},
        {"run", config, config / "plenara-zarara/control-7979.token"},
        {"/run/user/1000", std::nullopt, "/run/user/1000/plenara-zarara/control-7979.token"},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith::token_file_path(7979, c.runtime, c.config), c.file) << (c.runtime ? c.runtime : "unset");
}

// Members initialise in the order of their declaration, so dir must stay before folder, and folder
// before file. Only the temporary folder exists at the start; the two paths below it do not.
class ControlTokenFile : public testing::Test {
protected:
    TempDir dir;
    fs::path folder = dir.path() / "plenara-zarara";
    fs::path file = folder / "control-7979.token";
};

// write() has to create the missing folder itself, and remove() takes away the file but leaves
// that folder.
TEST_F(ControlTokenFile, IsPrivateAndGoesAtExit) {
    const auto written = TokenFile::write(file, "secret-secret-secret");
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(read_file(file), "secret-secret-secret");
    written.value().remove();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(folder));
}

// A leftover regular file is replaced even when its mode is 0777, and a folder that already exists
// is narrowed to 0700 instead of being used as it is.
TEST_F(ControlTokenFile, ReplacesWhatACrashedRunLeftAndClosesItsFolder) {
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    // The temporary stream closes at the end of the statement, so "old" is on disk before the
    // permissions change.
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::all);
    const auto written = TokenFile::write(file, "new");
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(read_file(file), "new");
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(folder), 0700u);
}

// Puts a link first in the folder's place, then in the file's. Both writes must fail and leave the
// link's target as it was.
TEST_F(ControlTokenFile, NeverWritesThroughASymbolicLink) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere / "kept") << "kept";

    fs::create_directory_symlink(elsewhere, folder);
    auto written = TokenFile::write(file, "token");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), folder.string() + " is not a folder of this user");
    EXPECT_FALSE(fs::exists(elsewhere / file.filename()));
    // Removes the link and not its target, which frees the name for a real folder in the second
    // half.
    fs::remove(folder);

    fs::create_directory(folder);
    fs::create_symlink(elsewhere / "kept", file);
    written = TokenFile::write(file, "token");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), file.string() + " exists and is not a token file of this user");
    EXPECT_EQ(read_file(elsewhere / "kept"), "kept");
    EXPECT_TRUE(fs::is_symlink(file));
}

// The new file has the same path as the one written, so remove() cannot go by the path alone.
TEST_F(ControlTokenFile, RemovesOnlyTheFileItWrote) {
    const auto written = TokenFile::write(file, "token");
    ASSERT_TRUE(written);
    fs::remove(file);
    std::ofstream(file) << "another run's";
    written.value().remove();
    EXPECT_EQ(read_file(file), "another run's");
}

// The channel as start-up opens it, with the environment given here.
struct Opened {
    TempDir dir;
    std::uint16_t port = free_port();
    std::map<std::string, std::string> env;

    // The lookup returns a pointer into env, good until that entry is changed or erased. A second
    // call uses the same port, which the port-in-use test relies on.
    orlith_core::Result<orlith::ControlChannel, orlith::ControlFailure> open() {
        const orlith::GetEnv getenv = [this](const char* name) -> const char* {
            const auto it = env.find(name);
            return it != env.end() ? it->second.c_str() : nullptr;
        };
        return orlith::open_control(port, orlith_ui::gui::RepaintHandle(std::make_shared<orlith_ui::gui::Repaint>()),
                                    getenv);
    }
    // What "auth" with the token gets.
    std::optional<std::string> auth_reply(const std::string& token) const {
        // Each call makes its own connection, so a refused token does not affect the next try. The
        // token goes into the JSON unescaped and must hold no quote or backslash.
        auto client = LineClient::connect(port);
        if (!client) return std::nullopt;
        client->send(R"({"method":"auth","params":{"token":")" + token + "\"}}\n");
        return client->read_line();
    }
};

// The request has no id, so the reply's is null. The closing line break counts, because the line
// read is compared whole.
const std::string WELCOME = R"({"id":null,"ok":true,"result":{"version":"0.7.0"}})" "\n";

TEST(ControlOpen, WritesAGeneratedTokenForClientsToRead) {
    Opened opened;
    opened.env["XDG_RUNTIME_DIR"] = opened.dir.path().string();
    const auto channel = opened.open();
    ASSERT_TRUE(channel) << channel.error().message;
    const fs::path file = opened.dir.path() / "plenara-zarara" / ("control-" + std::to_string(opened.port) + ".token");
    ASSERT_TRUE(channel.value().token_file);
    EXPECT_EQ(channel.value().token_file->path(), file);
    EXPECT_EQ(opened.auth_reply(read_file(file)), WELCOME);
}

TEST(ControlOpen, TakesTheEnvironmentsTokenAndWritesNoFile) {
    Opened opened;
    opened.env["XDG_RUNTIME_DIR"] = opened.dir.path().string();
    // 42 characters, 17 of them different, come to about 172 bits, enough to be taken.
    opened.env["ORLITH_CONTROL_TOKEN"] = "a-token-chosen-by-the-user-of-this-machine";
    const auto channel = opened.open();
    ASSERT_TRUE(channel) << channel.error().message;
    EXPECT_FALSE(channel.value().token_file);
    EXPECT_FALSE(fs::exists(opened.dir.path() / "plenara-zarara"));
    EXPECT_EQ(opened.auth_reply("a-token-chosen-by-the-user-of-this-machine"), WELCOME);
}

// A weak token does not keep the channel from opening: a generated one takes its place, and the
// reason is kept in refused_token.
TEST(ControlOpen, RefusesAWeakTokenForAGeneratedOne) {
    Opened opened;
    opened.env["XDG_RUNTIME_DIR"] = opened.dir.path().string();
    opened.env["ORLITH_CONTROL_TOKEN"] = "abcdefghabcdefgh";
    const auto channel = opened.open();
    ASSERT_TRUE(channel) << channel.error().message;
    EXPECT_EQ(channel.value().refused_token, "ORLITH_CONTROL_TOKEN must carry at least 128 bits: its characters "
                                             "times log2 of how many different ones it holds");
    EXPECT_NE(opened.auth_reply("abcdefghabcdefgh"), WELCOME);
    ASSERT_TRUE(channel.value().token_file);
    EXPECT_EQ(opened.auth_reply(read_file(channel.value().token_file->path())), WELCOME);
}

// Both calls share a port and so a token file path. The second must fail before it replaces the
// file, or clients would read a token that the running channel does not know.
TEST(ControlOpen, FailsWithoutTouchingTheTokenFileOfAPortInUse) {
    Opened opened;
    opened.env["XDG_RUNTIME_DIR"] = opened.dir.path().string();
    const auto first = opened.open();
    ASSERT_TRUE(first);
    const std::string token = read_file(first.value().token_file->path());
    const auto channel = opened.open();
    ASSERT_FALSE(channel);
    EXPECT_EQ(channel.error().message, "Address already in use");
    EXPECT_TRUE(channel.error().port_taken);
    EXPECT_EQ(read_file(first.value().token_file->path()), token) << "the running channel's token file stays";
}

TEST(ControlStart, APortInUseLeavesAMessageForTheWindowThatNamesThePort) {
    Opened opened;
    opened.env["XDG_RUNTIME_DIR"] = opened.dir.path().string();
    const auto first = opened.open();
    ASSERT_TRUE(first);
    // Captures by reference, so the token added to the environment further down is seen by the
    // later calls.
    const orlith::GetEnv getenv = [&](const char* name) -> const char* {
        const auto it = opened.env.find(name);
        return it != opened.env.end() ? it->second.c_str() : nullptr;
    };
    const auto repaint = orlith_ui::gui::RepaintHandle(std::make_shared<orlith_ui::gui::Repaint>());
    const auto taken = orlith::start_control(opened.port, repaint, getenv);
    EXPECT_FALSE(taken.channel);
    const std::string port = std::to_string(opened.port);
    ASSERT_TRUE(taken.port_taken);
    EXPECT_TRUE(taken.port_taken->warning);
    EXPECT_EQ(taken.port_taken->text, "The control channel is off: port " + port +
                                    " is in use by another program. Agents that connect to port " + port +
                                    " reach that program, not Plenara Zarara.");

    // Five different characters give about 11.6 bits, so this token is refused, yet the channel
    // opens.
    opened.env["ORLITH_CONTROL_TOKEN"] = "short";
    const auto weak = orlith::start_control(free_port(), repaint, getenv);
    EXPECT_TRUE(weak.channel);
    EXPECT_FALSE(weak.port_taken) << "only a port in use is shown; the rest is logged";
    // Without a port no channel is started.
    EXPECT_FALSE(orlith::start_control(std::nullopt, repaint, getenv).channel);
}

}  // namespace
