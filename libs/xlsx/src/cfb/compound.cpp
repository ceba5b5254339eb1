/*
 * Opens a compound file, a small file system packed into sectors, and reads named streams from it.
 * open() checks the header, then loads the FAT, the directory and the mini FAT in that order,
 * because the last two are themselves sector chains that read_chain() can follow only through a
 * loaded FAT. root_stream() finds an entry with root_entry() and fetches its bytes through
 * read_chain() or, for small streams, read_mini_chain(). Damage comes back as a failed Result,
 * while an absent stream is a success holding no value.
 */
#include "orlith_xlsx/cfb/compound.h"

#include <algorithm>

#include "header.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/le.h"

namespace orlith_xlsx::cfb {

using orlith_core::fail;
using orlith_core::Failure;
using orlith_core::Result;

namespace {

// Caps how many DIFAT sectors open() follows; a file with fewer sectors than this is held to its
// own sector count instead.
constexpr std::uint32_t MAX_DIFAT_SECTORS = 65'536;

Failure damaged(std::string_view reason) { return fail("damaged compound file: " + std::string(reason)); }

// Appends count consecutive 32-bit entries. A read past the end adds NO_STREAM, a marker and no
// sector number, so the positions of later entries stay right.
void append_u32s(std::span<const std::uint8_t> bytes, std::uint64_t at, std::uint64_t count, std::vector<std::uint32_t>& out) {
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(le::u32(bytes, at + 4 * i).value_or(NO_STREAM));
}

DirEntry read_entry(std::span<const std::uint8_t> e, bool wide_sizes) {
    DirEntry entry;
    entry.name = entry_name(e);
    entry.kind = e[0x42];
    entry.left = le::u32(e, 0x44).value_or(NO_STREAM);
    entry.right = le::u32(e, 0x48).value_or(NO_STREAM);
    entry.child = le::u32(e, 0x4C).value_or(NO_STREAM);
    entry.start = le::u32(e, 0x74).value_or(END_OF_CHAIN);
    entry.size = wide_sizes ? le::u64(e, 0x78).value_or(0) : le::u32(e, 0x78).value_or(0);
    return entry;
}

}  // namespace

Result<Compound> Compound::open(std::span<const std::uint8_t> bytes) {
    if (!has_signature(bytes)) return damaged("missing signature");
    if (bytes.size() < 32) return damaged("truncated header");
    // A shift that cannot be read becomes 0, which size_of_shift() refuses like any other
    // unsupported value.
    const auto size = size_of_shift(le::u16(bytes, 0x1E).value_or(0));
    if (!size) return damaged("unsupported sector size");
    if (bytes.size() < 34) return damaged("truncated header");
    if (le::u16(bytes, 0x20) != 6) return damaged("unsupported mini sector size");

    Compound file;
    file.bytes_ = bytes;
    file.sector_size_ = *size;
    const unsigned per_sector = *size / 4;
    const std::uint64_t sectors = bytes.size() / *size;
    // The header takes up the first sector, so 2,560 bytes in 512-byte sectors make 5 sectors, of
    // which 4 can hold data.
    const std::uint64_t after_header = sectors > 0 ? sectors - 1 : 0;

    std::vector<std::uint32_t> fat_sectors;
    header_difat(bytes, fat_sectors);
    // 72 bytes reach just past the DIFAT start at 0x44, the furthest fixed field read below.
    // header_difat() can run before this check because it skips slots it cannot read.
    if (bytes.size() < 72) return damaged("truncated header");

    std::uint32_t difat = le::u32(bytes, 0x44).value_or(END_OF_CHAIN);
    if (difat < FIRST_SPECIAL) {
        const std::uint64_t budget = std::min<std::uint64_t>(after_header, MAX_DIFAT_SECTORS);
        for (std::uint64_t read = 0;; ++read) {
            // A chain without repeats cannot have more sectors than the file, so using up the
            // budget with a link still to follow means a loop or a chain beyond the cap.
            if (read == budget) return damaged("DIFAT chain loops");
            const auto at = whole_sector(bytes, difat, *size);
            if (!at) return damaged("DIFAT sector out of range");
            // The last slot of a DIFAT sector links to the next one, so a 512-byte sector lists at
            // most 127 FAT sectors in its 128 slots.
            for (unsigned i = 0; i + 1 < per_sector; ++i) {
                const std::uint32_t s = le::u32(bytes, *at + 4 * i).value_or(NO_STREAM);
                if (s < FIRST_SPECIAL) fat_sectors.push_back(s);
            }
            difat = le::u32(bytes, *at + 4 * (per_sector - 1)).value_or(END_OF_CHAIN);
            if (difat >= FIRST_SPECIAL) break;
        }
    }
    // Checked before the reserve below, so that the FAT's memory stays within about the size of
    // the file, even when the lists repeat sector numbers.
    if (fat_sectors.size() > after_header) return damaged("more FAT sectors than the file holds");
    file.fat_.reserve(fat_sectors.size() * per_sector);
    // The order of the list matters: the FAT is one array indexed by sector number, so with 128
    // entries a sector, the link of sector 300 must come from the third FAT sector listed.
    for (const std::uint32_t s : fat_sectors) {
        const auto at = whole_sector(bytes, s, *size);
        if (!at) return damaged("FAT sector out of range");
        append_u32s(bytes, *at, per_sector, file.fat_);
    }

    // Needs bytes_, sector_size_ and fat_ to be filled in already.
    auto directory = file.read_chain(le::u32(bytes, 0x30).value_or(END_OF_CHAIN));
    if (!directory) return fail(directory.error());
    // Up to version 3 only the low 32 bits of an entry's size count, so whatever stands in the
    // upper half is ignored.
    const bool wide_sizes = le::u16(bytes, 0x1A).value_or(0) > 3;
    const std::span<const std::uint8_t> dir(*directory);
    // The subtraction cannot wrap, since at moves on by one entry only after a whole entry was
    // found to remain; a partial entry at the end is dropped.
    for (std::uint64_t at = 0; dir.size() - at >= DIR_ENTRY; at += DIR_ENTRY) {
        file.entries_.push_back(read_entry(dir.subspan(at, DIR_ENTRY), wide_sizes));
    }
    // Entry 0 has to be the root (kind 5): its child starts the directory tree and its chain holds
    // the mini stream.
    if (file.entries_.empty() || file.entries_[0].kind != 5) return damaged("missing root entry");

    file.mini_cutoff_ = le::u32(bytes, 0x38).value_or(0);
    const std::uint32_t mini_fat = le::u32(bytes, 0x3C).value_or(END_OF_CHAIN);
    // A file without small streams may have no mini FAT; the table then stays empty, and
    // read_mini_chain() fails on any sector it is asked to look up.
    if (mini_fat < FIRST_SPECIAL) {
        auto table = file.read_chain(mini_fat);
        if (!table) return fail(table.error());
        append_u32s(*table, 0, table->size() / 4, file.mini_fat_);
    }
    return file;
}

// Joins the sectors of a chain until it ends or limit bytes are gathered. It copies whole sectors,
// so the result can run past the limit: with 512-byte sectors a limit of 700 gives 1,024 bytes. It
// can also be shorter when the chain ends early. Callers have to trim or check the length.
Result<Bytes> Compound::read_chain(std::uint32_t start, std::uint64_t limit) const {
    const std::uint64_t cap = std::min(limit, MAX_STREAM);
    Bytes out;
    if (start == END_OF_CHAIN) return out;
    // A stream's declared size is trusted only as far as the file's own length.
    if (limit != NO_LIMIT) out.reserve(std::min<std::uint64_t>(cap + sector_size_, bytes_.size()));
    // One flag per FAT entry, so a chain that returns to a sector fails instead of running on to
    // the cap.
    std::vector<std::uint8_t> visited(fat_.size());
    bool cut_short = false;
    for (std::uint32_t s = start;;) {
        // Tested before the next link is judged, so a bad link after the last needed sector does
        // no harm.
        if (out.size() >= cap) return out;
        // A sector cut off by the end of the file is accepted only as the last one needed; going
        // on after it would shift all later bytes.
        if (cut_short) return fail("damaged compound file: sector out of range (the file may be truncated)");
        if (s >= FIRST_SPECIAL) return fail("damaged compound file: broken sector chain");
        if (s >= fat_.size()) return fail("damaged compound file: sector missing from the FAT");
        if (visited[s]) return fail("damaged compound file: sector chain loops");
        visited[s] = 1;
        const std::uint64_t at = (std::uint64_t(s) + 1) * sector_size_;
        if (at > bytes_.size()) return fail("damaged compound file: sector out of range (the file may be truncated)");
        const std::uint64_t end = std::min<std::uint64_t>(at + sector_size_, bytes_.size());
        out.insert(out.end(), bytes_.begin() + std::ptrdiff_t(at), bytes_.begin() + std::ptrdiff_t(end));
        cut_short = end - at < sector_size_;
        s = fat_[s];
        if (s == END_OF_CHAIN) return out;
    }
}

// The counterpart of read_chain() inside the mini stream, with links from the mini FAT. It too may
// return more or less than the limit.
Result<Bytes> Compound::read_mini_chain(std::span<const std::uint8_t> mini_stream, std::uint32_t start,
                                        std::uint64_t limit) const {
    Bytes out;
    if (start == END_OF_CHAIN) return out;
    std::vector<std::uint8_t> visited(mini_fat_.size());
    bool cut_short = false;
    for (std::uint32_t m = start;;) {
        if (out.size() >= limit) return out;
        if (cut_short) return fail("damaged compound file: mini sector out of range");
        if (m >= FIRST_SPECIAL) return fail("damaged compound file: broken mini sector chain");
        if (m >= mini_fat_.size()) return fail("damaged compound file: mini sector missing from the mini FAT");
        if (visited[m]) return fail("damaged compound file: mini sector chain loops");
        visited[m] = 1;
        // No sector is added here as in read_chain(), because the mini stream has no header: mini
        // sector 0 starts at byte 0.
        const std::uint64_t at = std::uint64_t(m) * mini_sector_size_;
        if (at > mini_stream.size()) return fail("damaged compound file: mini sector out of range");
        const std::uint64_t end = std::min<std::uint64_t>(at + mini_sector_size_, mini_stream.size());
        out.insert(out.end(), mini_stream.begin() + std::ptrdiff_t(at), mini_stream.begin() + std::ptrdiff_t(end));
        cut_short = end - at < mini_sector_size_;
        m = mini_fat_[m];
        if (m == END_OF_CHAIN) return out;
    }
}

// Searches the tree of the root's direct children for a stream (kind 2), ignoring ASCII case.
// Children of nested storages are not entered. Null means not found; a found pointer leads into
// entries_ and must not outlive it.
Result<const DirEntry*> Compound::root_entry(std::string_view name) const {
    if (entries_.empty()) return static_cast<const DirEntry*>(nullptr);
    // An explicit stack keeps a deep or degenerate tree from exhausting the call stack.
    std::vector<std::uint32_t> stack{entries_[0].child};
    std::uint64_t visits = 0;
    while (!stack.empty()) {
        const std::uint32_t t = stack.back();
        if (t == NO_STREAM) {
            stack.pop_back();
            continue;
        }
        // In a sound tree each entry is reached once, so more visits than entries prove a loop.
        if (++visits > entries_.size()) return fail("damaged compound file: directory tree loops");
        if (t >= entries_.size()) {
            stack.pop_back();
            continue;
        }
        const DirEntry& entry = entries_[t];
        if (entry.kind == 2 && orlith_core::utf8::eq_ignore_ascii_case(entry.name, name)) return &entry;
        // The left link replaces the current node and the right one goes on top, so the right
        // subtree is searched first. The whole tree may be visited, so the search does not rely on
        // the entries being sorted.
        stack.back() = entry.left;
        stack.push_back(entry.right);
    }
    return static_cast<const DirEntry*>(nullptr);
}

Result<std::optional<Bytes>> Compound::root_stream(std::string_view name) const {
    if (entries_.empty()) return std::optional<Bytes>();
    const auto found = root_entry(name);
    if (!found) return fail(found.error());
    if (*found == nullptr) return std::optional<Bytes>();
    const DirEntry& entry = **found;
    // Refused before any data is read, since read_chain() would otherwise stop at its cap.
    if (entry.size > MAX_STREAM) return fail("the workbook stream is larger than 1 GiB");

    Result<Bytes> data = Bytes();
    // Streams below the cutoff live in the mini stream: with a cutoff of 4,096, one of 4,095 bytes
    // is read there and one of 4,096 through the FAT.
    if (entry.size < mini_cutoff_) {
        const DirEntry& root = entries_[0];
        auto mini_stream = read_chain(root.start, root.size);
        if (!mini_stream) return fail(mini_stream.error());
        // The chain came back in whole sectors; trimming keeps mini sectors beyond the declared
        // end out of reach.
        if (mini_stream->size() > root.size) mini_stream->resize(root.size);
        data = read_mini_chain(*mini_stream, entry.start, entry.size);
    } else {
        data = read_chain(entry.start, entry.size);
    }
    if (!data) return fail(data.error());
    // A chain that ended early is caught here, so the resize below only ever cuts the surplus and
    // never pads with zeros.
    if (data->size() < entry.size) {
        return fail("damaged compound file: a stream is shorter than its declared size (the file may be truncated)");
    }
    data->resize(entry.size);
    return std::optional<Bytes>(std::move(*data));
}

}  // namespace orlith_xlsx::cfb
