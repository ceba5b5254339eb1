#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/part_reader.h"
#include "orlith_xlsx/xml/el.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::package {

// The largest part an import reads: callers pass it for the workbook's own parts.
inline constexpr std::uint64_t MAX_PART = 536'870'912;

// What a package may make an import hold. Tests scale them down; the defaults are the
// real bounds.
struct Limits {
    std::uint64_t entries = 200'000;
    std::uint64_t part = MAX_PART;           // inflated bytes of one part, whatever a caller asks
    std::uint64_t package = 1'073'741'824;   // inflated bytes of every successful read together
    std::uint64_t reserve = 16'777'216;      // buffer reserved ahead of a part's data, and each further piece
};

// One relationship of a part.
struct Rel {
    std::string id;
    std::string kind;    // the Type's text after its last "/", so any namespace matches
    std::string target;  // the resolved part name; for an external one or a hyperlink the Target as written
    bool external = false;

    friend bool operator==(const Rel&, const Rel&) = default;
};

// An opened package: parts found by their lookup key (names.h), the first entry of a
// key winning, and every read bounded by the limits. The bytes are borrowed for as long
// as the package lives. Reads change the read total, so one caller reads at a time.
class Package {
public:
    // Fails with Zip when the bytes are not an archive, TooLarge past the entry limit.
    static orlith_core::Result<Package, IoError> open(std::span<const std::uint8_t> bytes, const Limits& limits = {});

    Package(Package&&) noexcept;
    Package& operator=(Package&&) noexcept;
    ~Package();

    bool has(std::string_view name) const;

    // The part's bytes, none when it is absent. The limit is a byte count, applied
    // under the part limit.
    orlith_core::Result<std::optional<std::string>, IoError> read_limited(std::string_view name, std::uint64_t limit);
    // The same as raw bytes, for parts kept as they are.
    orlith_core::Result<std::optional<std::vector<std::uint8_t>>, IoError> read_bytes(std::string_view name,
                                                                                      std::uint64_t limit);
    // The same part as a reader that never holds it whole.
    orlith_core::Result<std::optional<PartReader>, IoError> read_stream(std::string_view name, std::uint64_t limit);
    // The part parsed whole; an Xml error's detail names the part.
    orlith_core::Result<std::optional<xml::El>, IoError> read_xml(std::string_view name);
    // The same, the listed elements handed to the handler as they end instead of held.
    orlith_core::Result<std::optional<xml::El>, IoError> read_xml(std::string_view name,
                                                                  std::initializer_list<std::string_view> streamed,
                                                                  const xml::Handler& handler);
    // The relationships of a part ("" for the package's own), targets resolved from the
    // part's folder. An absent or malformed relationships part gives none.
    orlith_core::Result<std::vector<Rel>, IoError> rels(std::string_view part);
    // The same, but a malformed relationships part is an error that names it.
    orlith_core::Result<std::vector<Rel>, IoError> checked_rels(std::string_view part);

    // Inflated bytes returned by successful reads so far.
    std::uint64_t read_total() const noexcept;

private:
    template <typename Bytes>
    orlith_core::Result<std::optional<Bytes>, IoError> read_into(std::string_view name, std::uint64_t limit);

    struct State;
    explicit Package(std::unique_ptr<State> state) noexcept;

    // Held apart so that a reader's count stays put when the package moves.
    std::unique_ptr<State> state_;
};

}  // namespace orlith_xlsx::package
