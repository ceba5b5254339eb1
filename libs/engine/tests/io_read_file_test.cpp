#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "orlith_engine/io/read_file.h"

namespace {

namespace fs = std::filesystem;
namespace io = orlith_engine::io;

constexpr std::string_view TOO_LARGE = "files larger than 2 GB aren't supported";

class ReadFileTest : public ::testing::Test {
protected:
    ReadFileTest() {
        std::string pattern = (fs::temp_directory_path() / "orlith_read_file_XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ReadFileTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A file of `size` bytes, sparse where nothing was written.
    std::string file(std::string_view name, off_t size, std::string_view content = {}) {
        const std::string path = (dir_ / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    }

    fs::path dir_;
};

TEST_F(ReadFileTest, ReadsTheWholeFileUpToTheLimit) {
    const std::string path = file("ten", 10, "0123456789");
    const auto read = io::read_file(path, 10);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(std::string(read->begin(), read->end()), "0123456789");

    const auto over = io::read_file(path, 9);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), TOO_LARGE);

    const auto empty = io::read_file(file("empty", 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(ReadFileTest, RefusesAFileOverTwoGigabytesBeforeReadingIt) {
    const auto read = io::read_file(file("huge", off_t{2'147'483'649}));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), TOO_LARGE);
}

TEST_F(ReadFileTest, MissingFileGivesTheSystemText) {
    const std::string path = (dir_ / "missing.xlsx").string();
    const auto read = io::read_file(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), path + ": No such file or directory");
}

// A pipe with no writer or a device that never ends must be refused before any
// read, neither blocking nor filling memory.
TEST_F(ReadFileTest, RefusesWhatIsNotARegularFileAtOnce) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir_.string()}) {
        SCOPED_TRACE(path);
        const auto read = io::read_file(path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), path + " is not a regular file.");
    }
}

// The peak memory, in KiB, of a child that runs `work`; the child inherits this
// process, so only the difference between two children tells.
long child_peak_kib(bool (*work)()) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    EXPECT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return usage.ru_maxrss;
}

constexpr std::uint64_t ENDLESS_LIMIT = std::uint64_t{256} << 20;

bool read_endless_file() {
    const auto read = io::read_file("/proc/self/pagemap", ENDLESS_LIMIT);
    return !read && read.error() == TOO_LARGE;
}

// A /proc file says it is empty and never ends: reading stops at the limit with the
// size message, holding no more than the limit on the way (not a copy of the bytes
// read so far beside a buffer twice as large).
TEST_F(ReadFileTest, StopsAFileThatNeverEndsAtTheLimit) {
    const long idle = child_peak_kib([] { return true; });
    const long reading = child_peak_kib(read_endless_file);
    EXPECT_LT(reading - idle, long(ENDLESS_LIMIT / 1024 * 5 / 4));
}

}  // namespace
