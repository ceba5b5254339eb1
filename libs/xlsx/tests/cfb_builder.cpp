#include "cfb_builder.h"

#include <algorithm>
#include <cstring>

namespace orlith_xlsx::testing {

namespace {

constexpr std::uint32_t END = 0xFFFFFFFE;
constexpr std::uint32_t FREE = 0xFFFFFFFF;
constexpr std::uint32_t FAT_MARK = 0xFFFFFFFD;

struct Flat {
    const CfbNode* node = nullptr;  // null for the root
    std::uint32_t right = FREE;
    std::uint32_t child = FREE;
    std::uint32_t start = END;
};

std::uint32_t flatten(const std::vector<CfbNode>& nodes, std::vector<Flat>& out) {
    if (nodes.empty()) return FREE;
    const auto first = std::uint32_t(out.size());
    std::uint32_t previous = FREE;
    for (const CfbNode& node : nodes) {
        const auto index = std::uint32_t(out.size());
        out.push_back({&node});
        if (previous != FREE) out[previous].right = index;
        previous = index;
        if (node.storage) {
            const std::uint32_t child = flatten(node.children, out);
            out[index].child = child;
        }
    }
    return first;
}

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

}  // namespace

std::uint32_t CfbFile::get32(std::uint64_t at) const {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void CfbFile::put32(std::uint64_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

CfbFile build_cfb(const CfbSpec& spec) {
    const unsigned S = spec.sector_size;
    std::vector<Flat> flat{{}};
    flat[0].child = flatten(spec.root, flat);

    // Mini streams first, then regular ones, each chain consecutive.
    std::vector<std::uint32_t> mini_fat;
    for (Flat& f : flat) {
        if (f.node == nullptr || f.node->storage || f.node->data.size() >= spec.mini_cutoff || f.node->data.empty()) continue;
        f.start = std::uint32_t(mini_fat.size());
        const auto n = ceil_div(f.node->data.size(), 64);
        for (std::uint64_t i = 0; i < n; ++i) mini_fat.push_back(i + 1 == n ? END : std::uint32_t(mini_fat.size() + 1));
    }
    const std::uint64_t mini_bytes = mini_fat.size() * 64;
    const std::uint64_t dir_sectors = ceil_div(flat.size() * 128, S);
    const std::uint64_t mini_fat_sectors = ceil_div(mini_fat.size() * 4, S);
    const std::uint64_t mini_stream_sectors = ceil_div(mini_bytes, S);
    std::uint64_t big = 0;
    for (const Flat& f : flat) {
        if (f.node != nullptr && !f.node->storage && f.node->data.size() >= spec.mini_cutoff) big += ceil_div(f.node->data.size(), S);
    }
    const std::uint64_t others = dir_sectors + mini_fat_sectors + mini_stream_sectors + big;
    std::uint64_t fat_sectors = 1;
    while (fat_sectors * (S / 4) < others + fat_sectors) ++fat_sectors;
    const std::uint64_t total = fat_sectors + others;

    CfbFile file;
    file.sector_size = S;
    file.bytes.assign((total + 1) * S, 0);
    std::vector<std::uint32_t> fat(fat_sectors * (S / 4), FREE);
    std::uint32_t next = 0;
    const auto chain = [&](std::uint64_t count) {
        if (count == 0) return END;
        const std::uint32_t start = next;
        for (std::uint64_t i = 0; i < count; ++i, ++next) fat[next] = i + 1 == count ? END : next + 1;
        return start;
    };
    for (std::uint64_t i = 0; i < fat_sectors; ++i) fat[next++] = FAT_MARK;
    file.first_dir = chain(dir_sectors);
    const std::uint32_t mini_fat_start = chain(mini_fat_sectors);
    flat[0].start = chain(mini_stream_sectors);
    for (Flat& f : flat) {
        if (f.node != nullptr && !f.node->storage && f.node->data.size() >= spec.mini_cutoff) {
            f.start = chain(ceil_div(f.node->data.size(), S));
            std::memcpy(file.bytes.data() + file.sector_at(f.start), f.node->data.data(), f.node->data.size());
        } else if (f.node != nullptr && !f.node->storage && !f.node->data.empty()) {
            std::memcpy(file.bytes.data() + file.sector_at(flat[0].start) + 64 * std::uint64_t(f.start), f.node->data.data(),
                        f.node->data.size());
        }
    }

    // Header.
    const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(file.bytes.data(), signature, 8);
    const auto put16 = [&](std::uint64_t at, std::uint16_t v) { std::memcpy(file.bytes.data() + at, &v, 2); };
    put16(0x18, 0x3E);
    put16(0x1A, spec.major);
    put16(0x1C, 0xFFFE);
    put16(0x1E, S == 512 ? 9 : 12);
    put16(0x20, 6);
    file.put32(0x2C, std::uint32_t(fat_sectors));
    file.put32(0x30, file.first_dir);
    file.put32(0x38, spec.mini_cutoff);
    file.put32(0x3C, mini_fat_start);
    file.put32(0x40, std::uint32_t(mini_fat_sectors));
    file.put32(0x44, END);
    for (unsigned i = 0; i < 109; ++i) file.put32(0x4C + 4 * i, i < fat_sectors ? i : FREE);

    for (std::size_t i = 0; i < fat.size(); ++i) file.put32(file.fat_entry(std::uint32_t(i)), fat[i]);
    for (std::size_t i = 0; i < mini_fat.size(); ++i) file.put32(file.sector_at(mini_fat_start) + 4 * i, mini_fat[i]);

    for (std::uint32_t i = 0; i < flat.size(); ++i) {
        const Flat& f = flat[i];
        const std::uint64_t at = file.dir_entry(i);
        const std::string name = f.node == nullptr ? "Root Entry" : f.node->name;
        for (std::size_t k = 0; k < name.size() && k < 31; ++k) put16(at + 2 * k, std::uint8_t(name[k]));
        put16(at + 0x40, std::uint16_t(2 * std::min<std::size_t>(name.size(), 31) + 2));
        file.bytes[at + 0x42] = f.node == nullptr ? 5 : f.node->storage ? 1 : 2;
        file.put32(at + 0x44, FREE);
        file.put32(at + 0x48, f.right);
        file.put32(at + 0x4C, f.child);
        file.put32(at + 0x74, f.start);
        const std::uint64_t size = f.node == nullptr ? mini_bytes : f.node->storage ? 0 : f.node->data.size();
        file.put32(at + 0x78, std::uint32_t(size));
    }
    return file;
}

}  // namespace orlith_xlsx::testing
