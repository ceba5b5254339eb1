#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "special_files.h"

using nlohmann::json;
namespace fs = std::filesystem;

class OrlithSpecialFileTargets : public orlith_e2e::OrlithTest {};

// Saving, exporting, printing to a file and a screenshot aimed at a pipe, a device,
// a socket or a folder are refused and leave it as it was: a rename over it would
// have put a plain file in its place.
TEST_F(OrlithSpecialFileTargets, WritersRefuseWhatIsNoRegularFileAndLeaveItAsItWas) {
    const bool root = ::geteuid() == 0;
    if (!root) std::cout << "not root: the character device cases are skipped, mknod needs root\n";
    const fs::path home = orlith->process().home();
    ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"input", "1"}}}})["ok"],
              true);
    const auto command = [&](const char* name) {
        return [this, name](const std::string& path) {
            return agent->ask("command", {{"command", name}, {"params", {{"path", path}}}});
        };
    };
    const struct {
        const char* what;
        const char* extension;
        std::function<json(const std::string&)> write;
    } writers[] = {
        {"saveAs", ".xlsx", command("file.saveAs")},
        {"exportPdf", ".pdf", command("file.exportPdf")},
        {"print", ".pdf", command("file.print")},
        {"screenshot", ".png", [this](const std::string& path) { return agent->ask("ui.screenshot", {{"path", path}}); }},
    };
    for (const auto& node : orlith_test::special_files()) {
        if (node.needs_root && !root) continue;
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(writer.what) + " onto a " + node.kind);
            const fs::path target = home / (std::string(writer.what) + "-" + node.kind + writer.extension);
            ASSERT_TRUE(node.make(target));
            const auto before = orlith_test::identity_of(target);

            const json reply = writer.write(target.string());

            EXPECT_EQ(reply["ok"], false) << reply;
            EXPECT_EQ(reply.value("error", ""), "`" + target.string() + "` is not a regular file.") << reply;
            EXPECT_TRUE(orlith_test::identity_of(target) == before);
        }
    }
    for (const auto& entry : fs::directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().find(".vqtmp."), std::string::npos) << entry.path();
}

// A link another account planted in a shared sticky folder, leading to a private
// folder, is not followed on the way to the file.
TEST_F(OrlithSpecialFileTargets, WritersRefuseAFolderLinkAnotherUserPlantedInASharedFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link as a second user needs root to switch to it";
    const fs::path home = orlith->process().home();
    const fs::path shared = home / "shared", victim = home / "victim", link = shared / "dirlink";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    fs::create_directory(victim);
    fs::permissions(victim, fs::perms::owner_all);
    ASSERT_TRUE(orlith_test::symlink_as(orlith_test::OTHER_USER, victim, link));
    const auto refused = "`" + link.string() + "` is a symbolic link owned by another user; save elsewhere.";

    const json saved =
        agent->ask("command", {{"command", "file.saveAs"}, {"params", {{"path", (link / "x.xlsx").string()}}}});
    EXPECT_EQ(saved.value("error", ""), refused) << saved;
    const json shot = agent->ask("ui.screenshot", {{"path", (link / "x.png").string()}});
    EXPECT_EQ(shot.value("error", ""), refused) << shot;
    EXPECT_TRUE(fs::is_empty(victim));
}
