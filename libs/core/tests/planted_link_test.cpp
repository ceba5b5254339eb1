/*
 * Saves through planted links and over planted files must go ahead or be refused by who owns what
 * in which folder. The fixture builds four folders of differing mode and owner under a fresh
 * temporary one, which takes root, and removes them after each test. A test walks a table of
 * cases: it plants a link or file, saves to it with a ReplacingFileSink, then checks the commit's
 * result, the error text and the content left behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "orlith_core/file_sink.h"
#include "special_files.h"

namespace fs = std::filesystem;
using orlith_core::ReplacingFileSink;

namespace {

// The message expected for a foreign file spells this account as `nobody`, so the uid must carry
// that name where the tests run.
constexpr uid_t OTHER = orlith_test::OTHER_USER;

// Binary mode keeps `\r\n` as written. A file that cannot be opened reads as an empty string, not
// as a failure.
std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Folders as a shared machine has them: a world-writable sticky one like /tmp,
// the same owned by the other account, a world-writable one without the sticky
// bit, and a private one holding the user's files.
class PlantedLink : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here bars the test body but not TearDown, which then finds base_ empty and
        // removes nothing.
        if (::geteuid() != 0) GTEST_SKIP() << "planting a link or a file as a second user needs root";
        std::string name = (fs::temp_directory_path() / "orlith-planted-link-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the name must be a writable string; base_ is set
        // only once the folder exists.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        base_ = name;
        // mkdtemp gives mode 0700, which would keep the other account from reaching the folders
        // inside.
        ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
        for (const auto& [folder, mode, owner] : {std::tuple{sticky(), 01777, ::geteuid()},
                                                  std::tuple{others_sticky(), 01777, OTHER},
                                                  std::tuple{open_folder(), 0777, ::geteuid()},
                                                  std::tuple{mine(), 0700, ::geteuid()}}) {
            fs::create_directory(folder);
            ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
            // The umask takes bits off a folder's mode when it is created, so the mode is set
            // afterwards: with umask 022, 0777 would end as 0755.
            ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        }
    }
    void TearDown() override {
        std::error_code ignored;
        // remove_all deletes links without following them, and the error code keeps a failed
        // clean-up from throwing.
        if (!base_.empty()) fs::remove_all(base_, ignored);
    }

    fs::path sticky() const { return base_ / "sticky"; }
    fs::path others_sticky() const { return base_ / "others-sticky"; }
    fs::path open_folder() const { return base_ / "open"; }
    fs::path mine() const { return base_ / "mine"; }

    fs::path base_;
};

TEST_F(PlantedLink, SavesFollowALinkOnlyWhereTheKernelsProtectedSymlinksRuleWould) {
    const uid_t me = ::geteuid();
    struct Case {
        const char* what;
        fs::path folder;       // where the link is
        uid_t owner;           // who made it
        bool target_exists;    // false: the link dangles
        bool through_own_link; // saved through a link of the user's that leads to it
        bool to_folder;        // the link leads to the private folder and is saved through as a folder
        const char* refusal;   // none: followed
    };
    // Another's link is refused only where the folder is sticky and its owner is not the link's:
    // in others_sticky() OTHER owns both, so the link is followed. A dangling link is refused
    // whoever made it, even in mine().
    const Case cases[] = {
        {"own link in the shared sticky folder", sticky(), me, true, false, false, nullptr},
        {"another's link in the shared sticky folder", sticky(), OTHER, true, false, false,
         " is a symbolic link owned by another user; save elsewhere."},
        {"another's link reached through an own link", sticky(), OTHER, true, true, false,
         " is a symbolic link owned by another user; save elsewhere."},
        {"another's link in a folder of ours without the sticky bit", open_folder(), OTHER, true, false, false, nullptr},
        {"link of the sticky folder's owner", others_sticky(), OTHER, true, false, false, nullptr},
        {"own link to a file that does not exist", mine(), me, false, false, false,
         " is a symbolic link to a file that does not exist; save elsewhere."},
        {"another's link to a file that does not exist", open_folder(), OTHER, false, false, false,
         " is a symbolic link to a file that does not exist; save elsewhere."},
        {"own folder link in the shared sticky folder", sticky(), me, true, false, true, nullptr},
        {"another's folder link in the shared sticky folder", sticky(), OTHER, true, false, true,
         " is a symbolic link owned by another user; save elsewhere."},
        {"another's folder link reached through an own link", sticky(), OTHER, true, true, true,
         " is a symbolic link owned by another user; save elsewhere."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop variable must stay a reference: its address less the table's start gives the
        // case's index, which keeps names apart in the shared folders.
        const std::string n = std::to_string(&c - cases);
        const fs::path secret = mine() / ("secret" + n + ".txt");
        if (c.target_exists) {
            std::ofstream(secret) << "private";
            ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        }
        const fs::path link = c.folder / ("x" + n + ".csv");
        ASSERT_TRUE(orlith_test::symlink_as(c.owner, c.to_folder ? mine() : secret, link));
        fs::path saved = link;
        if (c.through_own_link) {
            saved = mine() / ("via" + n + ".csv");
            fs::create_symlink(link, saved);
        }
        // Case 9 saves to `via9.csv/secret9.txt` in mine(): via9.csv leads to x9.csv in sticky(),
        // which leads back to mine(), so the foreign link sits in the middle of the path.
        if (c.to_folder) saved /= secret.filename();

        ReplacingFileSink sink(saved);
        sink.write("a,b\r\n");
        const auto result = sink.commit();

        // A followed link is written through; a sink that renamed its new file over the link would
        // leave a regular file here.
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.refusal == nullptr) {
            ASSERT_TRUE(result) << result.error();
            EXPECT_EQ(get(secret), "a,b\r\n");
            EXPECT_EQ(fs::status(secret).permissions(), fs::perms(0600));
        } else {
            ASSERT_FALSE(result);
            // The message names the link at fault, not the path saved to: case 2 saves to via2.csv
            // but the error must say x2.csv.
            EXPECT_EQ(result.error(), "`" + link.string() + "`" + c.refusal);
            if (c.target_exists)
                EXPECT_EQ(get(secret), "private");
            else
                EXPECT_FALSE(fs::exists(secret)) << "a dangling link must not create its target";
        }
    }
    // No working file may outlast a commit or a refusal. The iterator does not enter linked
    // folders by default, so the walk stays under base_.
    for (const auto& entry : fs::recursive_directory_iterator(base_))
        EXPECT_EQ(entry.path().filename().string().find(".vqtmp."), std::string::npos) << entry.path();
}

// A file another account left in a shared sticky folder is not replaced: the save
// would keep its owner and hand them the user's data. The folder's owner and the
// user's own files are replaced as anywhere else.
TEST_F(PlantedLink, SavesReplaceAFileOnlyWhereTheKernelsProtectedRegularRuleWould) {
    const uid_t me = ::geteuid();
    struct Case {
        const char* what;
        fs::path folder;
        uid_t owner;
        bool refused;
    };
    const Case cases[] = {
        {"another's file in the shared sticky folder", sticky(), OTHER, true},
        {"own file in the shared sticky folder", sticky(), me, false},
        {"file of the sticky folder's owner", others_sticky(), OTHER, false},
        {"another's file in a folder of ours without the sticky bit", open_folder(), OTHER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path book = c.folder / ("book" + std::to_string(&c - cases) + ".csv");
        std::ofstream(book) << "theirs";
        ASSERT_EQ(::chown(book.c_str(), c.owner, c.owner), 0);

        ReplacingFileSink sink(book);
        sink.write("a,b\r\n");
        const auto result = sink.commit();

        EXPECT_EQ(fs::status(book).type(), fs::file_type::regular);
        if (c.refused) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), "`" + book.string() + "` belongs to another user (nobody); save elsewhere.");
            EXPECT_EQ(get(book), "theirs");
        } else {
            ASSERT_TRUE(result) << result.error();
            EXPECT_EQ(get(book), "a,b\r\n");
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(base_))
        EXPECT_EQ(entry.path().filename().string().find(".vqtmp."), std::string::npos) << entry.path();
}

}  // namespace
