#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cfb_builder.h"
#include "orlith_xlsx/cfb/compound.h"

using namespace orlith_xlsx::cfb;
using orlith_xlsx::testing::build_cfb;
using orlith_xlsx::testing::CfbFile;
using orlith_xlsx::testing::CfbNode;
using orlith_xlsx::testing::CfbSpec;

namespace {

std::string pattern(std::size_t n, char seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(seed + i % 23);
    return s;
}

// Entries: 0 root, 1 Workbook (big), 2 Small (mini), 3 Sub storage, 4 Inner in Sub.
CfbSpec sample(unsigned sector_size = 512) {
    return {.sector_size = sector_size,
            .major = std::uint16_t(sector_size == 512 ? 3 : 4),
            .root = {{"Workbook", pattern(5000, 'a')},
                     {"Small", pattern(100, 'A')},
                     {"Sub", "", {{"Inner", pattern(70, '0')}}, true}}};
}

// The stream's bytes as text, "none", or the error text.
std::string stream(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    const auto file = Compound::open(bytes);
    if (!file) return file.error();
    const auto data = file->root_stream(name);
    if (!data) return data.error();
    if (!*data) return "none";
    return std::string((*data)->begin(), (*data)->end());
}

}  // namespace

TEST(Compound, ReadsStreamsOfBothSectorSizesAndTheMiniStream) {
    for (const unsigned size : {512u, 4096u}) {
        SCOPED_TRACE(size);
        const CfbFile file = build_cfb(sample(size));
        EXPECT_EQ(stream(file.bytes, "Workbook"), pattern(5000, 'a'));
        EXPECT_EQ(stream(file.bytes, "workbook"), pattern(5000, 'a'));
        EXPECT_EQ(stream(file.bytes, "SMALL"), pattern(100, 'A'));
        EXPECT_EQ(stream(file.bytes, "Inner"), "none");  // in a child storage
        EXPECT_EQ(stream(file.bytes, "Sub"), "none");    // a storage, not a stream
        const auto opened = Compound::open(file.bytes);
        ASSERT_TRUE(opened);
        ASSERT_GE(opened->entries().size(), 5u);  // every whole block, unused ones too
        EXPECT_EQ(opened->entries()[4].name, "Inner");
    }
}

TEST(Compound, DamagedFilesGiveTheirMessages) {
    using Damage = std::function<void(CfbFile&)>;
    const std::uint32_t workbook = 1;
    const std::uint32_t small = 2;
    const struct {
        const char* what;
        Damage damage;
        std::string_view name;
        std::string expected;
    } cases[] = {
        {"no signature", [](CfbFile& f) { f.bytes[0] = 0; }, "Workbook", "damaged compound file: missing signature"},
        {"cut after the signature", [](CfbFile& f) { f.bytes.resize(20); }, "Workbook",
         "damaged compound file: truncated header"},
        {"sector shift 10", [](CfbFile& f) { f.bytes[0x1E] = 10; }, "Workbook",
         "damaged compound file: unsupported sector size"},
        {"cut before the mini shift", [](CfbFile& f) { f.bytes.resize(33); }, "Workbook",
         "damaged compound file: truncated header"},
        {"mini shift 7", [](CfbFile& f) { f.bytes[0x20] = 7; }, "Workbook",
         "damaged compound file: unsupported mini sector size"},
        {"cut inside the header fields", [](CfbFile& f) { f.bytes.resize(60); }, "Workbook",
         "damaged compound file: truncated header"},
        {"DIFAT pointing at itself",
         [](CfbFile& f) {
             f.put32(0x44, f.first_dir);
             f.put32(f.sector_at(f.first_dir) + 508, f.first_dir);
         },
         "Workbook", "damaged compound file: DIFAT chain loops"},
        {"DIFAT past the end", [](CfbFile& f) { f.put32(0x44, 5000); }, "Workbook",
         "damaged compound file: DIFAT sector out of range"},
        {"more FAT sectors than sectors", [](CfbFile& f) { for (unsigned i = 1; i < 109; ++i) f.put32(0x4C + 4 * i, 1); },
         "Workbook", "damaged compound file: more FAT sectors than the file holds"},
        {"FAT sector past the end",
         [](CfbFile& f) {
             f.bytes.resize(f.sector_at(40));
             f.put32(0x4C, 50);
         },
         "Workbook", "damaged compound file: FAT sector out of range"},
        {"root of another type", [](CfbFile& f) { f.bytes[f.dir_entry(0) + 0x42] = 1; }, "Workbook",
         "damaged compound file: missing root entry"},
        {"revisited sector", [&](CfbFile& f) { f.put32(f.fat_entry(f.start_of(workbook) + 1), f.start_of(workbook)); },
         "Workbook", "damaged compound file: sector chain loops"},
        {"free sector in a chain", [&](CfbFile& f) { f.put32(f.fat_entry(f.start_of(workbook) + 1), 0xFFFFFFFF); },
         "Workbook", "damaged compound file: broken sector chain"},
        {"sector past the FAT", [&](CfbFile& f) { f.put32(f.fat_entry(f.start_of(workbook) + 1), 100000); },
         "Workbook", "damaged compound file: sector missing from the FAT"},
        {"cut inside a chain", [&](CfbFile& f) { f.bytes.resize(f.sector_at(f.start_of(workbook) + 3) + 100); },
         "Workbook", "damaged compound file: sector out of range (the file may be truncated)"},
        {"sibling cycle", [](CfbFile& f) { f.put32(f.dir_entry(3) + 0x48, 1); }, "Missing",
         "damaged compound file: directory tree loops"},
        {"size beyond the chain", [&](CfbFile& f) { f.put32(f.dir_entry(workbook) + 0x78, 6000); }, "Workbook",
         "damaged compound file: a stream is shorter than its declared size (the file may be truncated)"},
        {"version 4 size over 1 GiB",
         [&](CfbFile& f) {
             f.bytes[0x1A] = 4;
             f.put32(f.dir_entry(workbook) + 0x7C, 1);
         },
         "Workbook", "the workbook stream is larger than 1 GiB"},
        {"revisited mini sector", [&](CfbFile& f) { f.put32(f.sector_at(f.first_dir + 2), 0); }, "Small",
         "damaged compound file: mini sector chain loops"},
        {"mini sector past the mini FAT", [&](CfbFile& f) { f.put32(f.dir_entry(small) + 0x74, 500); }, "Small",
         "damaged compound file: mini sector missing from the mini FAT"},
        {"mini sector past the mini stream", [&](CfbFile& f) { f.put32(f.dir_entry(0) + 0x78, 32); }, "Small",
         "damaged compound file: mini sector out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CfbFile file = build_cfb(sample());
        c.damage(file);
        EXPECT_EQ(stream(file.bytes, c.name), c.expected);
    }
}

TEST(Compound, SizesFollowTheVersion) {
    CfbFile file = build_cfb(sample());
    file.put32(file.dir_entry(1) + 0x7C, 0xDEADBEEF);  // ignored by a version-3 file
    EXPECT_EQ(stream(file.bytes, "Workbook"), pattern(5000, 'a'));
}

TEST(Compound, AnEmptySmallStreamStillReadsTheMiniStreamChain) {
    CfbFile file = build_cfb({.root = {{"Empty", ""}, {"Small", "x"}}});
    EXPECT_EQ(stream(file.bytes, "Empty"), "");
    file.put32(file.dir_entry(0) + 0x74, 0xFFFFFFFF);
    EXPECT_EQ(stream(file.bytes, "Empty"), "damaged compound file: broken sector chain");
}

TEST(Compound, AFileCutInsideItsLastSectorReadsWhileTheSizeIsCovered) {
    // Workbook is the last chain: 5000 bytes in ten sectors, 392 in the last.
    const CfbFile file = build_cfb(sample());
    auto cut = file.bytes;
    cut.resize(cut.size() - 512 + 400);
    EXPECT_EQ(stream(cut, "Workbook"), pattern(5000, 'a'));
    cut.resize(cut.size() - 100);
    EXPECT_EQ(stream(cut, "Workbook"),
              "damaged compound file: a stream is shorter than its declared size (the file may be truncated)");
}

TEST(Compound, IsEncryptedSeesEveryStorageAndFallsBackOnTheRawName) {
    const struct {
        const char* what;
        CfbSpec spec;
        bool damage;  // the directory chain starts at a marker
        bool expected;
    } cases[] = {
        {"at the root", {.root = {{"encryptionINFO", "x"}}}, false, true},
        {"in a child storage", {.root = {{"Workbook", "x"}, {"Obj", "", {{"EncryptedPackage", "x"}}, true}}}, false, true},
        {"plain", sample(), false, false},
        {"damaged with the name", {.root = {{"Sub", "", {{"EncryptionInfo", "x"}}, true}}}, true, true},
        {"damaged without it", sample(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CfbFile file = build_cfb(c.spec);
        if (c.damage) file.put32(0x30, 0xFFFFFFFC);
        EXPECT_EQ(is_encrypted(file.bytes), c.expected);
    }
}
