#include "zip_fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "orlith_xlsx/package/zip_out.h"

namespace orlith_xlsx::testing {
namespace {

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::vector<std::uint8_t> zip_parts(const std::vector<NamedText>& parts) {
    auto zip = package::ZipOut::make();
    for (const auto& [name, text] : parts) {
        const auto added = zip.add(name, text);
        EXPECT_TRUE(added) << added.error().display();
    }
    auto bytes = std::move(zip).finish();
    EXPECT_TRUE(bytes) << bytes.error().display();
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> forge_zip(const std::vector<ForgedEntry>& entries,
                                    std::optional<std::uint64_t> claimed_entries) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const ForgedEntry& e : entries) {
        const auto* data = reinterpret_cast<const Bytef*>(e.data.data());
        const std::uint32_t crc = e.crc.value_or(crc32(0, data, static_cast<uInt>(e.data.size())));
        const std::uint32_t size = e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
        const std::uint64_t offset = out.size();
        for (const bool central : {false, true}) {
            std::vector<std::uint8_t>& to = central ? directory : out;
            put(to, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) put(to, 20, 2);   // made by
            put(to, 20, 2);                // needed
            put(to, e.flags, 2);
            put(to, 0, 2);                 // stored
            put(to, 0, 2);                 // time
            put(to, 0x21, 2);              // date 1980-01-01
            put(to, crc, 4);
            put(to, e.data.size(), 4);
            put(to, size, 4);
            put(to, e.name.size(), 2);
            put(to, 0, 2);                 // extra
            if (central) {
                put(to, 0, 2);             // comment
                put(to, 0, 2);             // disk
                put(to, 0, 2);             // internal attributes
                put(to, 0, 4);             // external attributes
                put(to, offset, 4);
            }
            put(to, e.name);
        }
        put(out, e.data);
    }

    const std::uint64_t directory_offset = out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    const std::uint64_t count = claimed_entries.value_or(entries.size());
    const bool zip64 = claimed_entries || count > 0xFFFF;
    if (zip64) {
        const std::uint64_t record = out.size();
        put(out, 0x06064b50, 4);
        put(out, 44, 8);  // the record's size after this field
        put(out, 45, 2);
        put(out, 45, 2);
        put(out, 0, 4);
        put(out, 0, 4);
        put(out, count, 8);
        put(out, count, 8);
        put(out, directory.size(), 8);
        put(out, directory_offset, 8);
        put(out, 0x07064b50, 4);  // its locator
        put(out, 0, 4);
        put(out, record, 8);
        put(out, 1, 4);
    }
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, zip64 ? 0xFFFF : count, 2);
    put(out, zip64 ? 0xFFFF : count, 2);
    put(out, zip64 ? 0xFFFFFFFF : directory.size(), 4);
    put(out, zip64 ? 0xFFFFFFFF : directory_offset, 4);
    put(out, 0, 2);
    return out;
}

}  // namespace orlith_xlsx::testing
