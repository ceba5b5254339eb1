/*
 * Starts the real orlith program as a child process and talks to it over its control channel on
 * loopback, where each request and each reply is one line of JSON. Tests mostly follow the same
 * order: build a Controlled, require listening(), take client(), which has already authenticated,
 * then pair each send with a read. Replies are largely compared byte for byte, so key order and
 * the closing newline count. Side effects such as files, modes and exit codes are checked on disk
 * or on the process, after the reply or exit that they follow.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb_image.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_engine/io/base64.h"

using namespace std::chrono_literals;
using orlith_e2e::Agent;
using orlith_e2e::Controlled;
using orlith_e2e::Launched;

TEST(OrlithControl, ListensOnTheAskedPort) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    // Required before anything else: without the listening line no token is read from the file, so
    // client() could not authenticate.
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    EXPECT_TRUE(orlith.client());
}

TEST(OrlithControl, APortInUseIsLoggedAndTheWindowOpensWithoutTheChannel) {
    ORLITH_E2E_NEEDS_DISPLAY();
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind takes any free one and getsockname below reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));

    // Launched is used directly because Controlled picks its own port and would move to a second
    // one when the first is taken.
    Launched orlith(orlith_e2e::orlith_binary(), {"--control", port});
    EXPECT_TRUE(orlith_e2e::wait_stderr(orlith, "ERROR [main] orlith: control channel on port " + port +
                                                    ": Address already in use\n", 30s))
        << orlith.stderr_text();
    EXPECT_TRUE(orlith_e2e::wait_stderr(orlith, "ERROR [main] orlith: The control channel is off: port " + port +
                                                    " is in use by another program. Agents that connect to port " +
                                                    port + " reach that program, not Plenara Zarara.\n", 30s))
        << orlith.stderr_text();
    // Checked only after both log lines, when the failed bind has already been handled; earlier
    // the file could be absent merely because startup had not got that far.
    EXPECT_FALSE(std::filesystem::exists(orlith_e2e::token_file(orlith, ntohs(address.sin_port))))
        << "no token file for clients to send to the other program";
    orlith_e2e::XSession x;
    EXPECT_TRUE(x.wait_window(orlith.pid(), 30s)) << "the application runs on without the channel";
    ::close(taken);
}

namespace {

// Serves requests and expected replies alike, since read_line hands back the line with its
// newline.
std::string line_for(const std::string& json_text) { return json_text + "\n"; }

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask drops
// the file type and keeps the permission, setuid, setgid and sticky bits. A missing path leaves
// the struct zeroed and gives 0, which matches no expected mode.
unsigned mode_of(const std::filesystem::path& path) {
    struct stat seen {};
    ::lstat(path.c_str(), &seen);
    return seen.st_mode & 07777;
}

}  // namespace

TEST(OrlithControl, TypesAValueAndShowsItInAScreenshot) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    auto client = orlith.client();
    ASSERT_TRUE(client);
    client->send(line_for(R"({"id":1,"method":"cell.set","params":{"cell":"A1","input":"42"}})"));
    EXPECT_EQ(client->read_line(), line_for(R"({"id":1,"ok":true,"result":{"cell":"A1","value":"42"}})"));

    const auto shot = orlith.process().home() / "shot.png";
    // The path goes into the JSON text unescaped, so it must hold no quote or backslash.
    client->send(line_for(R"({"id":2,"method":"ui.screenshot","params":{"path":")" + shot.string() + "\"}}"));
    const auto reply = client->read_line();
    ASSERT_TRUE(reply);
    const auto value = nlohmann::json::parse(*reply);
    ASSERT_EQ(value["ok"], true) << *reply;
    EXPECT_EQ(value["result"]["path"], shot.string());
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the PNG stores, which the offset and the alpha
    // check below rely on; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(value["result"]["width"], width);
    EXPECT_EQ(value["result"]["height"], height);
    // Full rows above the middle one, plus half a row, times 4 bytes: for 100 by 60 that is (30 *
    // 100 + 50) * 4 = 12200.
    const stbi_uc* centre = pixels + (std::size_t(height / 2) * std::size_t(width) + std::size_t(width / 2)) * 4;
    EXPECT_EQ(centre[3], 255) << "the window's pixels are opaque";
    EXPECT_NE(std::vector<int>(centre, centre + 3), (std::vector<int>{8, 8, 8}))
        << "the interface drew over the host's clear colour before the picture was taken";
    stbi_image_free(pixels);

    // Without a path the picture comes back in the reply as base64 instead of being written to a
    // file.
    client->send(line_for(R"({"id":3,"method":"ui.screenshot"})"));
    // With no reply this parses to JSON null, and indexing that const null throws, which fails the
    // test.
    const auto inline_reply = nlohmann::json::parse(client->read_line().value_or("null"));
    ASSERT_EQ(inline_reply["ok"], true);
    const auto png = orlith_engine::io::base64_decode(inline_reply["result"]["base64"].get<std::string>());
    ASSERT_TRUE(png);
    // Overwrites width and height, so the check below compares the second reply with its own
    // picture and not with the first.
    pixels = stbi_load_from_memory(png->data(), int(png->size()), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(inline_reply["result"]["width"], width);
    stbi_image_free(pixels);
}

TEST(OrlithControl, ParsesALineOfExactly64MiBAndRefusesOneByteMore) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    auto client = orlith.client();
    ASSERT_TRUE(client);
    // The same request with an empty pad, 60 bytes long. Padding it with 67,108,864 - 60 =
    // 67,108,804 spaces makes the line exactly 64 MiB, its newline not counted.
    const std::string frame = R"({"id":1,"method":"cell.get","params":{"cell":"A1","pad":""}})";
    const std::string padded = R"({"id":1,"method":"cell.get","params":{"cell":"A1","pad":")" +
                               std::string(67'108'864 - frame.size(), ' ') + "\"}}";
    // Parsing 64 MiB on a loaded machine, under the sanitizers, can take longer than the usual wait.
    client->wait_up_to(120);
    client->send(padded + "\n");
    const auto answered = client->read_line();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answered->starts_with(R"({"id":1,"ok":true,)")) << answered->substr(0, 200);
    // The extra byte also makes the line invalid JSON, yet the expected answer names the size and
    // carries no id: the limit applies before the request is parsed.
    client->send("x" + padded + "\n");
    EXPECT_EQ(client->read_line(), line_for(R"({"error":"request too large","ok":false})"));
}

TEST(OrlithControl, QuitAnswersThenExitsWithTheStateFilesWritten) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    auto client = orlith.client();
    ASSERT_TRUE(client);
    client->send(line_for(R"({"id":"bye","method":"app.quit"})"));
    EXPECT_EQ(client->read_line(), line_for(R"({"id":"bye","ok":true,"result":null})"));
    // The exit has to come before the look at ui.json, which may not be written yet when the reply
    // arrives.
    EXPECT_EQ(orlith.process().wait_exit(20s), 0);
    EXPECT_TRUE(std::filesystem::exists(orlith.process().config() / "ui.json"));
}

TEST(OrlithControl, WritesAPrivateTokenFileAndRemovesItAtExit) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    // Worked out while the program runs, because the same path must be gone after the exit.
    const auto file = orlith_e2e::token_file(orlith.process(), orlith.port());
    EXPECT_EQ(mode_of(file.parent_path()), 0700u);
    EXPECT_EQ(mode_of(file), 0600u);
    // Controlled read this token from the first line of the file, as no ORLITH_CONTROL_TOKEN was
    // given.
    EXPECT_EQ(orlith.token().size(), 64u);
    EXPECT_EQ(orlith.process().stderr_text().find(orlith.token()), std::string::npos) << "the token is never logged";
    auto client = orlith.client();
    ASSERT_TRUE(client);
    client->send(line_for(R"({"id":"bye","method":"app.quit"})"));
    EXPECT_EQ(client->read_line(), line_for(R"({"id":"bye","ok":true,"result":null})"));
    EXPECT_EQ(orlith.process().wait_exit(20s), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(OrlithControl, RunsNothingForAClientWithoutTheToken) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    // Every case below tries to run this request; the read of A1 at the end shows whether one of
    // them did.
    const std::string set_a1 = R"({"id":1,"method":"cell.set","params":{"cell":"A1","input":"x"}})";
    // What curl -X POST --data-binary $'\n<set_a1>\n' http://127.0.0.1:PORT/ sends.
    const std::string body = "\n" + set_a1 + "\n";
    const std::string post = "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(orlith.port()) +
                             "\r\nUser-Agent: curl/7.88.1\r\nAccept: */*\r\nContent-Length: " +
                             std::to_string(body.size()) +
                             "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body;
    struct Case {
        const char* name;
        std::string sent;
        std::string replies;  // then the connection is closed
    };
    // The POST carries the request on a line of its own and still gets no byte back. The wrong
    // token is as long as a generated one, so length does not tell them apart, and the request
    // sent right behind it gets no reply.
    const Case cases[] = {
        {"an HTTP POST", post, ""},
        {"a request without auth", line_for(set_a1), line_for(R"({"error":"authentication required","ok":false})")},
        {"a wrong token", line_for(R"({"id":2,"method":"auth","params":{"token":")" + std::string(64, '0') + "\"}}") +
                              line_for(set_a1),
         line_for(R"({"error":"wrong token","ok":false})")},
    };
    for (const Case& c : cases) {
        // Connects without orlith.client(), which would authenticate first.
        auto raw = LineClient::connect(orlith.port());
        ASSERT_TRUE(raw);
        raw->send(c.sent);
        // All that arrives is compared, so an answer to the cell.set after the refusal would fail
        // here.
        EXPECT_EQ(raw->read_all(), c.replies) << c.name;
    }
    auto client = orlith.client();
    ASSERT_TRUE(client);
    client->send(line_for(R"({"id":3,"method":"cell.get","params":{"cell":"A1"}})"));
    const auto got = nlohmann::json::parse(client->read_line().value_or("null"));
    EXPECT_TRUE(got["result"]["value"].is_null()) << got;
}

TEST(OrlithControl, AWeakTokenInTheEnvironmentIsRefusedForAGeneratedOne) {
    ORLITH_E2E_NEEDS_DISPLAY();
    // 16 characters, 8 of them different, count as 16 * log2(8) = 48 bits, below the 128 required.
    // Controlled::token() still returns this given value, so the test reads the generated token
    // from the file and does not call client().
    Controlled orlith({}, {}, {{"ORLITH_CONTROL_TOKEN", "abcdefghabcdefgh"}});
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    const std::filesystem::path file = token_file(orlith.process(), orlith.port());
    EXPECT_TRUE(wait_stderr(orlith.process(),
                            "ERROR [main] orlith: control channel on port " + std::to_string(orlith.port()) +
                                ": ORLITH_CONTROL_TOKEN must carry at least 128 bits: its characters times log2 of "
                                "how many different ones it holds; it was refused, and the channel uses a "
                                "generated token, in " + file.string() + "\n",
                            std::chrono::seconds(5)))
        << orlith.process().stderr_text();
    EXPECT_EQ(orlith.process().stderr_text().find("abcdefghabcdefgh"), std::string::npos) << "the token is never logged";
    EXPECT_FALSE(orlith_e2e::authenticated_client(orlith.port(), "abcdefghabcdefgh"));
    std::ifstream written(file);
    std::string generated;
    std::getline(written, generated);
    EXPECT_TRUE(orlith_e2e::authenticated_client(orlith.port(), generated));
}

TEST(OrlithControl, AScreenshotNeverGoesThroughASymbolicLinkOrToAMissingFolder) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    const auto home = orlith.process().home();
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // screenshot is asked for.
    std::ofstream(home / "private.txt") << "kept";
    std::filesystem::create_symlink(home / "private.txt", home / "shot.png");
    auto client = orlith.client();
    ASSERT_TRUE(client);
    // Takes over the connection, so `client` must not be used after this.
    Agent agent(std::move(*client));
    struct Case {
        std::filesystem::path path;
        std::string error;
    };
    const Case cases[] = {
        {home / "shot.png", "`" + (home / "shot.png").string() + "` is a symbolic link"},
        {home / "missing" / "shot.png", "the folder `" + (home / "missing").string() + "` does not exist"},
    };
    // The loop binds by reference, so &c - cases is the index. The replies carry ids 1 and 2
    // because these are the agent's first two requests; another ask before the loop would shift
    // them.
    for (const Case& c : cases)
        EXPECT_EQ(agent.ask("ui.screenshot", {{"path", c.path.string()}}),
                  nlohmann::json({{"error", c.error}, {"id", 1 + (&c - cases)}, {"ok", false}}));
    std::ifstream kept(home / "private.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    // Intact text alone would not show that the link survived: replacing the link with a new file
    // also leaves its target as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(home / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(home / "missing"));
}
