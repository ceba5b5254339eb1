#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orlith_xlsx::testing {

// A stream, or a storage with children, of a compound file to build.
struct CfbNode {
    std::string name;
    std::string data = {};
    std::vector<CfbNode> children = {};
    bool storage = false;
};

struct CfbSpec {
    unsigned sector_size = 512;
    std::uint16_t major = 3;
    std::uint32_t mini_cutoff = 4096;
    std::vector<CfbNode> root = {};
};

// A built compound file and where its parts lie, so tests can damage it. Directory
// entries are numbered depth first, the root 0; siblings are linked through `right`.
struct CfbFile {
    std::vector<std::uint8_t> bytes;
    unsigned sector_size = 512;
    std::uint32_t first_dir = 0;  // the directory's sectors are consecutive

    std::uint64_t sector_at(std::uint32_t s) const { return (std::uint64_t(s) + 1) * sector_size; }
    // FAT sectors come first, in order.
    std::uint64_t fat_entry(std::uint32_t s) const { return sector_at(s / (sector_size / 4)) + 4 * (s % (sector_size / 4)); }
    std::uint64_t dir_entry(std::uint32_t i) const { return sector_at(first_dir) + 128 * std::uint64_t(i); }
    std::uint32_t get32(std::uint64_t at) const;
    void put32(std::uint64_t at, std::uint32_t value);
    // The starting sector of directory entry i.
    std::uint32_t start_of(std::uint32_t i) const { return get32(dir_entry(i) + 0x74); }
};

CfbFile build_cfb(const CfbSpec& spec);

}  // namespace orlith_xlsx::testing
