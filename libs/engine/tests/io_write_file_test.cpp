#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orlith_engine/io/save.h"
#include "orlith_engine/io/source_dir.h"
#include "orlith_engine/io/write_file.h"
#include "orlith_model/doc/workbook.h"
#include "sheet_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace io = orlith_engine::io;
using orlith_core::ByteSink;
using orlith_core::Result;

class WriteFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlith_write_file_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Result<void> write(const fs::path& path, std::string_view text) {
        return io::write_file(path.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    static fs::perms mode(const fs::path& path) { return fs::status(path).permissions(); }
    // Temporaries of saves still in the folder.
    int temporaries() const {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".vqtmp.") != std::string::npos) ++found;
        return found;
    }

    fs::path dir_;
};

TEST_F(WriteFileTest, FailuresNameTheTargetAndLeaveNoTemporary) {
    const fs::path missing = dir_ / "gone" / "book.csv";
    const auto into_missing = write(missing, "a");
    ASSERT_FALSE(into_missing);
    EXPECT_EQ(into_missing.error(), missing.string() + ": No such file or directory");
    EXPECT_FALSE(fs::exists(dir_ / "gone"));

    // A folder is refused; it and what it holds stay.
    const fs::path folder = dir_ / "book.csv";
    fs::create_directory(folder);
    put(folder / "inside", "kept");
    const auto onto_folder = write(folder, "a");
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error(), "`" + folder.string() + "` is not a regular file.");
    EXPECT_EQ(get(folder / "inside"), "kept");
    EXPECT_EQ(temporaries(), 0);

    // A writer that fails halfway leaves the old bytes.
    const fs::path target = dir_ / "old.json";
    put(target, "old");
    const auto broken = io::write_file(target.string(), [](ByteSink& sink) -> Result<void> {
        sink.write("half of it");
        return orlith_core::fail("the writer broke");
    });
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "the writer broke");
    EXPECT_EQ(get(target), "old");
    EXPECT_EQ(temporaries(), 0);
}

TEST_F(WriteFileTest, AFileNamedLikeATemporaryIsNeitherWrittenThroughNorRemoved) {
    const fs::path victim = dir_ / "victim";
    const fs::path target = dir_ / "book.xlsx";
    put(victim, "untouched");
    put(target, "old");
    fs::create_symlink(victim, dir_ / "book.xlsx.vqtmp");
    ASSERT_TRUE(write(target, "new"));
    EXPECT_EQ(get(target), "new");
    EXPECT_EQ(get(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(dir_ / "book.xlsx.vqtmp"));

    put(dir_ / "TARGET.vqtmp", "someone's file");
    put(dir_ / "TARGET", "old");
    ASSERT_TRUE(write(dir_ / "TARGET", "new"));
    EXPECT_EQ(get(dir_ / "TARGET"), "new");
    EXPECT_EQ(get(dir_ / "TARGET.vqtmp"), "someone's file");
}

TEST_F(WriteFileTest, KeepsTheTargetsPermissionsAndGivesNewFilesTheUmasksOwn) {
    const fs::path private_book = dir_ / "private.xlsx";
    put(private_book, "old");
    fs::permissions(private_book, fs::perms(0600));
    ASSERT_TRUE(write(private_book, "new"));
    EXPECT_EQ(get(private_book), "new");
    EXPECT_EQ(mode(private_book), fs::perms(0600));

    const mode_t mask = ::umask(022);
    const auto fresh = write(dir_ / "fresh.csv", "a");
    ::umask(mask);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(mode(dir_ / "fresh.csv"), fs::perms(0644));
}

TEST_F(WriteFileTest, AStreamedDocumentHasTheBytesOfTheSavedOne) {
    auto wb = orlith_model::workbook::Workbook::make();
    orlith_engine::testing::fill(*wb.sheet_mut(0), "A1:C50");
    const fs::path target = dir_ / "book.vqjson";
    ASSERT_TRUE(io::write_file(target.string(), [&](ByteSink& sink) { return orlith_model::doc::write(wb, sink); }));
    const auto bytes = io::save_bytes(wb, target.string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(get(target), std::string(bytes->begin(), bytes->end()));
}

TEST(SourceDirTest, TheAbsoluteFolderWithoutTouchingTheDisk) {
    const fs::path work = fs::current_path();
    EXPECT_EQ(io::source_dir("report.xlsx"), work);
    EXPECT_EQ(io::source_dir("a/b/../c.xlsx"), work / "a/b/..");
    EXPECT_EQ(io::source_dir("/data/q1.csv"), fs::path("/data"));
    EXPECT_EQ(io::source_dir("/"), std::nullopt);
    EXPECT_EQ(io::source_dir(""), std::nullopt);
    EXPECT_EQ(io::source_dir("/bad\xff/x.csv"), std::nullopt);
}

}  // namespace
