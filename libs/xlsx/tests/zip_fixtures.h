#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlith_xlsx::testing {

using NamedText = std::pair<std::string_view, std::string_view>;

// The parts zipped through ZipOut, in the order given.
std::vector<std::uint8_t> zip_parts(const std::vector<NamedText>& parts);

// One entry of a hand-made archive, stored as given with its header fields chosen.
struct ForgedEntry {
    std::string name = {};
    std::string data = {};
    std::optional<std::uint32_t> declared_size = {};  // the data's length when none
    std::optional<std::uint32_t> crc = {};            // the data's CRC-32 when none
    std::uint16_t flags = 0;                     // bit 0 marks it encrypted
};

// A stored archive of the entries; the end records claim `claimed_entries` when given.
// Past 65,535 entries, or with a claim, it carries the ZIP64 end records.
std::vector<std::uint8_t> forge_zip(const std::vector<ForgedEntry>& entries,
                                    std::optional<std::uint64_t> claimed_entries = std::nullopt);

}  // namespace orlith_xlsx::testing
