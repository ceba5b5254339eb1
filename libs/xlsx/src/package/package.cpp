#include "orlith_xlsx/package/package.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "inflate_whole.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/xml/parse.h"
#include "zip_text.h"

namespace orlith_xlsx::package {

using orlith_core::Result;

struct Package::State {
    zip_t* zip = nullptr;  // owns the source over the borrowed bytes
    std::unordered_map<std::string, std::uint64_t> index;  // lookup key → entry position
    std::uint64_t read_total = 0;
    Limits limits;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (zip != nullptr) zip_discard(zip);
    }
};

Package::Package(std::unique_ptr<State> state) noexcept : state_(std::move(state)) {}
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;
Package::~Package() = default;

Result<Package, IoError> Package::open(std::span<const std::uint8_t> bytes, const Limits& limits) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) return IoError::zip(take_text(error));
    // Not ZIP_CHECKCONS: it refuses duplicate names, which the index must tolerate.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        return IoError::zip(take_text(error));
    }
    zip_error_fini(&error);

    auto state = std::make_unique<State>();
    state->zip = archive;
    state->limits = limits;
    const auto entries = static_cast<std::uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0));
    if (entries > limits.entries) return IoError::too_large(std::to_string(entries) + " zip entries");
    state->index.reserve(static_cast<std::size_t>(entries));
    for (std::uint64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, i, ZIP_FL_ENC_GUESS);
        if (name != nullptr) state->index.try_emplace(normalize(name), i);
    }
    return Package(std::move(state));
}

bool Package::has(std::string_view name) const { return state_->index.contains(normalize(name)); }

std::uint64_t Package::read_total() const noexcept { return state_->read_total; }

Result<std::optional<PartReader>, IoError> Package::read_stream(std::string_view name, std::uint64_t limit) {
    State& s = *state_;
    const std::uint64_t cap = std::min(limit, s.limits.part);
    const auto found = s.index.find(normalize(name));
    if (found == s.index.end()) return std::optional<PartReader>();

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(s.zip, found->second, 0, &stat) != 0) {
        return IoError::zip(std::string(name) + ": " + zip_strerror(s.zip));
    }
    // Refused before anything is inflated. An entry without a size is held to its cap.
    const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : cap;
    if (declared > cap) {
        return IoError::too_large(std::string(name) + " expands to " + std::to_string(declared) + " bytes");
    }
    const std::uint64_t remaining = s.read_total > s.limits.package ? 0 : s.limits.package - s.read_total;
    // Within every limit when whole; a part that fails any check is streamed instead.
    if (declared <= remaining) {
        if (auto whole = inflate_whole(s.zip, found->second, stat)) {
            PartReader reader(nullptr, std::string(name), cap, remaining, declared, s.read_total);
            reader.whole_ = std::move(*whole);
            return std::optional<PartReader>(std::move(reader));
        }
    }
    zip_file_t* file = zip_fopen_index(s.zip, found->second, 0);
    if (file == nullptr) return IoError::zip(std::string(name) + ": " + zip_strerror(s.zip));
    return std::optional<PartReader>(PartReader(file, std::string(name), cap, remaining, declared, s.read_total));
}

namespace {

// Fills `into` up to its capacity, at most CHUNK bytes a read: false at the part's end.
template <typename Bytes>
Result<bool, IoError> fill_piece(PartReader& reader, Bytes& into) {
    while (into.size() < into.capacity()) {
        const std::size_t at = into.size();
        into.resize(at + std::min(into.capacity() - at, PartReader::CHUNK));
        auto n = reader.read(std::span<char>(reinterpret_cast<char*>(into.data()) + at, into.size() - at));
        if (!n) return n.error();
        into.resize(at + *n);
        if (*n == 0) return false;
    }
    return true;
}

// Reads the whole part into `bytes`. The first buffer is reserved from the declared
// size, at most `piece` bytes, so a false size cannot claim memory the part never
// fills; data past it goes into further pieces of `piece` bytes, joined once at the
// end. Nothing is ever copied to grow, so a part stopped at its cap has held at
// most the cap and one piece.
template <typename Bytes>
Result<void, IoError> read_whole(PartReader& reader, std::uint64_t declared, std::uint64_t piece, Bytes& bytes) {
    bytes.reserve(static_cast<std::size_t>(std::min(declared, piece)));
    std::vector<Bytes> more;
    Bytes* into = &bytes;
    while (true) {
        auto going = fill_piece(reader, *into);
        if (!going) return going.error();
        if (!*going) break;
        // Full: a small read tells the end from more data without a new piece.
        std::array<char, 4096> probe;
        auto n = reader.read(probe);
        if (!n) return n.error();
        if (*n == 0) break;
        into = &more.emplace_back();
        into->reserve(static_cast<std::size_t>(std::max<std::uint64_t>(piece, probe.size())));
        into->insert(into->end(), probe.data(), probe.data() + *n);
    }
    if (more.empty()) return {};
    std::size_t total = bytes.size();
    for (const Bytes& p : more) total += p.size();
    bytes.reserve(total);
    for (Bytes& p : more) {
        bytes.insert(bytes.end(), p.begin(), p.end());
        Bytes().swap(p);  // let each piece go once joined, so the join holds one piece extra
    }
    return {};
}

}  // namespace

template <typename Bytes>
Result<std::optional<Bytes>, IoError> Package::read_into(std::string_view name, std::uint64_t limit) {
    auto opened = read_stream(name, limit);
    if (!opened) return opened.error();
    if (!*opened) return std::optional<Bytes>();
    Bytes bytes;
    auto done = read_whole((**opened), (**opened).declared_, state_->limits.reserve, bytes);
    if (!done) return done.error();
    return std::optional<Bytes>(std::move(bytes));
}

Result<std::optional<std::string>, IoError> Package::read_limited(std::string_view name, std::uint64_t limit) {
    return read_into<std::string>(name, limit);
}

Result<std::optional<std::vector<std::uint8_t>>, IoError> Package::read_bytes(std::string_view name,
                                                                              std::uint64_t limit) {
    return read_into<std::vector<std::uint8_t>>(name, limit);
}

namespace {

// A parse error names the part it met.
Result<std::optional<xml::El>, IoError> parsed(std::string_view name, Result<xml::El, IoError> root) {
    if (!root) {
        IoError error = root.error();
        if (error.kind == IoError::Kind::Xml) error.detail = std::string(name) + ": " + error.detail;
        return error;
    }
    return std::optional<xml::El>(std::move(*root));
}

}  // namespace

Result<std::optional<xml::El>, IoError> Package::read_xml(std::string_view name) {
    auto bytes = read_limited(name, MAX_PART);
    if (!bytes) return bytes.error();
    if (!*bytes) return std::optional<xml::El>();
    return parsed(name, xml::parse(**bytes, {.part_name = name}));
}

Result<std::optional<xml::El>, IoError> Package::read_xml(std::string_view name,
                                                          std::initializer_list<std::string_view> streamed,
                                                          const xml::Handler& handler) {
    auto reader = read_stream(name, MAX_PART);
    if (!reader) return reader.error();
    if (!*reader) return std::optional<xml::El>();
    auto root = xml::parse_streaming(**reader, streamed, handler, {.part_name = name});
    // An archive or size error anywhere in the entry wins over the parse error it caused.
    if (auto rest = (*reader)->finish(); !rest) return rest.error();
    return parsed(name, std::move(root));
}

}  // namespace orlith_xlsx::package
