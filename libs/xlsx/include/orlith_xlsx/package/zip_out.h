#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

struct zip;
struct zip_source;

namespace orlith_xlsx::package {

// An archive written in memory. Every entry is deflated at level 6 (or stored, for
// callers that only need a package fast), dated 1980-01-01 00:00:00 and marked a
// regular Unix file with mode 0644, so one input always gives the same bytes. The
// first failure is kept and ends the archive.
class ZipOut {
public:
    enum class Entries { Deflated, Stored };
    static ZipOut make(Entries entries = Entries::Deflated);

    ZipOut(ZipOut&& other) noexcept;
    ZipOut& operator=(ZipOut&&) = delete;
    ~ZipOut();

    // Stores one entry named exactly `name`. The bytes are borrowed until finish, which
    // compresses them (several large entries at once); a name already stored fails.
    orlith_core::Result<void, IoError> add(std::string_view name, std::string_view bytes);

    // The whole archive with its central directory.
    orlith_core::Result<std::vector<std::uint8_t>, IoError> finish() &&;

private:
    ZipOut() = default;
    IoError fail(IoError error);

    // Where libzip writes the archive: one vector, handed out by finish without a copy.
    struct Sink;
    // The entries to deflate, handed to libzip as already compressed streams.
    struct Packed;

    std::unique_ptr<Sink> sink_;
    std::unique_ptr<Packed> packed_;
    zip* archive_ = nullptr;
    zip_source* buffer_ = nullptr;  // writes into sink_, kept past closing the archive
    std::uint64_t added_ = 0;       // bytes of every entry, to size the archive once
    Entries entries_ = Entries::Deflated;
    std::optional<IoError> error_;
};

}  // namespace orlith_xlsx::package
