#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "orlith_core/file_sink.h"
#include "orlith_core/mapped_file.h"
#include "orlith_core/utf8.h"
#include "special_files.h"

namespace fs = std::filesystem;
using orlith_core::DescriptorSink;
using orlith_core::MappedFile;
using orlith_core::ReplacingFileSink;

namespace {

// A fresh folder for each test, removed with all it holds.
class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "orlith-file-io-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::set<std::string> names_in(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
};

std::string pattern(std::size_t size) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + i % 23);
    return out;
}

TEST_F(FileIo, MappedFileReadsTheWholeFileEvenAfterLettingPagesGo) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, page - 1, page, 3 * page + 5}) {
        SCOPED_TRACE(size);
        const std::string bytes = pattern(size);
        put(dir_ / "f", bytes);
        auto file = MappedFile::open(dir_ / "f");
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(file->text(), bytes);
        file->release_before(size / 2);
        file->release_before(size + page);
        EXPECT_EQ(file->text(), bytes);

        MappedFile moved = std::move(*file);
        EXPECT_EQ(moved.text(), bytes);
        EXPECT_TRUE(file->text().empty());
    }
}

TEST_F(FileIo, MappedFileFailuresNameTheFile) {
    // A pipe with no writer must be refused at once, not wait for one.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {dir_ / "missing.json", (dir_ / "missing.json").string() + ": No such file or directory"},
        {dir_, dir_.string() + " is not a regular file."},
        {dir_ / "pipe", (dir_ / "pipe").string() + " is not a regular file."},
        {"/dev/zero", "/dev/zero is not a regular file."},
    };
    for (const auto& c : cases) {
        const auto file = MappedFile::open(c.path);
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error(), c.message);
    }
}

TEST_F(FileIo, ReplacingSinkSwapsInTheWholeFileAndKeepsItsPermissions) {
    const fs::path target = dir_ / "book.json";
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    put(dir_ / "book.json.vqtmp", "left over from a crash, and longer than what replaces it");
    {
        ReplacingFileSink sink(target);
        sink.write("new ");
        sink.write("text");
        EXPECT_EQ(get(target), "old");
        ASSERT_TRUE(sink.commit());
    }
    EXPECT_EQ(get(target), "new text");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    // A file that merely has the temporary's name is someone's file, left alone.
    EXPECT_EQ(get(dir_ / "book.json.vqtmp"), "left over from a crash, and longer than what replaces it");
    EXPECT_EQ(names_in(dir_), (std::set<std::string>{"book.json", "book.json.vqtmp"}));

    ReplacingFileSink fresh(dir_ / "fresh.json");
    fresh.write("{}");
    ASSERT_TRUE(fresh.commit());
    EXPECT_EQ(get(dir_ / "fresh.json"), "{}");
}

// A name the folder accepts must save even when the temporary's suffix would not fit.
TEST_F(FileIo, ReplacingSinkSavesToNamesAtTheLengthLimit) {
    const std::string two_byte = "\xC3\xA9";  // é
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"242 bytes, the suffix still fits", std::string(237, 'a') + ".xlsx"},
        {"243 bytes", std::string(238, 'b') + ".xlsx"},
        {"255 bytes", std::string(250, 'c') + ".xlsx"},
        {"255 bytes, a character across the cut", std::string(241, 'd') + two_byte + std::string(7, 'e') + ".xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir_ / c.name;
        put(target, "old");
        {
            ReplacingFileSink sink(target);
            sink.write("new");
            const auto names = names_in(dir_);
            ASSERT_EQ(names.size(), 2u);
            const std::string& temp = *names.begin() == c.name ? *names.rbegin() : *names.begin();
            EXPECT_LE(temp.size(), 255u);
            EXPECT_TRUE(orlith_core::utf8::valid(temp)) << temp;
            ASSERT_TRUE(sink.commit());
        }
        EXPECT_EQ(get(target), "new");
        EXPECT_EQ(names_in(dir_), std::set<std::string>{c.name});
        fs::remove(target);
    }
}

// A rename over anything but a regular file would leave a plain file in its place:
// a machine's /dev/null, a pipe a program reads, a socket a server listens on.
TEST_F(FileIo, ReplacingSinkRefusesWhatIsNoRegularFileAndLeavesItAsItWas) {
    const bool root = ::geteuid() == 0;
    if (!root) std::cout << "not root: the character device case is skipped, mknod needs root\n";
    auto nodes = orlith_test::special_files();
    nodes.push_back({"link to a pipe", false, [](const fs::path& p) {
                         fs::create_symlink(p.filename().string() + ".pipe", p);
                         return ::mkfifo((p.string() + ".pipe").c_str(), 0600) == 0;
                     }});
    for (const auto& node : nodes) {
        SCOPED_TRACE(node.kind);
        if (node.needs_root && !root) continue;
        const fs::path target = dir_ / node.kind;
        ASSERT_TRUE(node.make(target));
        const auto before = orlith_test::identity_of(target);
        const auto names = names_in(dir_);

        ReplacingFileSink sink(target);
        sink.write("new");
        const auto saved = sink.commit();

        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), "`" + target.string() + "` is not a regular file.");
        EXPECT_TRUE(orlith_test::identity_of(target) == before);
        EXPECT_EQ(names_in(dir_), names) << "no temporary is left";
    }
}

// Files may grow to `bytes` only; a write past it fails with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(FileIo, AFailedReplacementLeavesTheOldFileAndNoTemporary) {
    const fs::path target = dir_ / "book.json";
    put(target, "old");

    {  // the disk fills up halfway
        ReplacingFileSink sink(target);
        {
            const FileSizeLimit limit(8);
            sink.write("0123456789");
        }
        sink.write("more");
        const auto saved = sink.commit();
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), target.string() + ": File too large");
    }
    EXPECT_EQ(get(target), "old");
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"book.json"});

    {  // dropped before its commit
        ReplacingFileSink sink(target);
        sink.write("new");
    }
    EXPECT_EQ(get(target), "old");
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"book.json"});

    const fs::path missing_folder = dir_ / "gone" / "book.json";
    ReplacingFileSink nowhere(missing_folder);
    nowhere.write("new");
    const auto saved = nowhere.commit();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), missing_folder.string() + ": No such file or directory");
    EXPECT_FALSE(fs::exists(dir_ / "gone"));

    // A folder stands at the target.
    fs::create_directory(dir_ / "folder");
    put(dir_ / "folder" / "inside", "kept");
    ReplacingFileSink onto_folder(dir_ / "folder");
    onto_folder.write("new");
    const auto renamed = onto_folder.commit();
    ASSERT_FALSE(renamed);
    EXPECT_EQ(renamed.error(), "`" + (dir_ / "folder").string() + "` is not a regular file.");
    EXPECT_EQ(get(dir_ / "folder" / "inside"), "kept");
    EXPECT_EQ(names_in(dir_), (std::set<std::string>{"book.json", "folder"}));
}

// Saving a book opened through a link must update the book the link leads to,
// not turn the link into a copy and leave the real book stale.
TEST_F(FileIo, ReplacingSinkWritesThroughSymbolicLinksAndKeepsOwnerGroupAndMode) {
    fs::create_directory(dir_ / "real");
    const fs::path book = dir_ / "real" / "book.xlsx";
    put(book, "old");
    ASSERT_EQ(::chmod(book.c_str(), 0604), 0);
    // Only root may hand a file to another owner; anyone else checks their own ids are kept.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 4321 : ::geteuid();
    const gid_t group = root ? 4322 : ::getegid();
    ASSERT_EQ(::chown(book.c_str(), owner, group), 0);
    fs::create_symlink("real/book.xlsx", dir_ / "link.xlsx");           // relative to the link's folder
    fs::create_symlink(dir_ / "link.xlsx", dir_ / "link_to_link.xlsx");  // a chain of links

    for (const char* name : {"link.xlsx", "link_to_link.xlsx"}) {
        SCOPED_TRACE(name);
        ReplacingFileSink sink(dir_ / name);
        sink.write(name);
        ASSERT_TRUE(sink.commit());
        EXPECT_TRUE(fs::is_symlink(dir_ / name));
        EXPECT_EQ(get(book), name);
        struct stat info {};
        ASSERT_EQ(::stat(book.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0604u);
        EXPECT_EQ(info.st_uid, owner);
        EXPECT_EQ(info.st_gid, group);
        EXPECT_EQ(names_in(dir_ / "real"), std::set<std::string>{"book.xlsx"});
    }

    // A link to a book not there yet is refused rather than followed to make it.
    fs::create_symlink("real/new.xlsx", dir_ / "dangling.xlsx");
    ReplacingFileSink fresh(dir_ / "dangling.xlsx");
    fresh.write("made");
    const auto refused = fresh.commit();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "`" + (dir_ / "dangling.xlsx").string() + "` is a symbolic link to a file that does not exist; save elsewhere.");
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.xlsx"));
    EXPECT_EQ(names_in(dir_ / "real"), std::set<std::string>{"book.xlsx"});

    // A loop of links is the system's failure, not a hang.
    fs::create_symlink("loop_b", dir_ / "loop_a");
    fs::create_symlink("loop_a", dir_ / "loop_b");
    ReplacingFileSink looping(dir_ / "loop_a");
    looping.write("x");
    const auto looped = looping.commit();
    ASSERT_FALSE(looped);
    EXPECT_EQ(looped.error(), (dir_ / "loop_a").string() + ": Too many levels of symbolic links");
}

TEST_F(FileIo, DescriptorSinkWritesEverythingOrKeepsTheFirstFailure) {
    const fs::path path = dir_ / "out";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    DescriptorSink sink(fd, "out");
    sink.write(pattern(100000));
    sink.write("a");
    ::close(fd);
    EXPECT_TRUE(sink.status());
    EXPECT_EQ(get(path), pattern(100000) + "a");

    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    DescriptorSink failing(full, "standard output");
    failing.write("x");
    failing.write("y");
    ::close(full);
    const auto status = failing.status();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "standard output: No space left on device");
}

}  // namespace
