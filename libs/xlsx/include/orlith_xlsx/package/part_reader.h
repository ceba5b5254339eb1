#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/xml/source.h"

struct zip_file;

namespace orlith_xlsx::package {

// One part inflated as it is read (a small one at once, when opened), handed out in
// chunks of at most CHUNK bytes, under the checks of Package::read_limited with the
// same details. The part counts towards the package's budget once it has been read
// to its end without error. The package must outlive the reader.
class PartReader final : public xml::Source {
public:
    static constexpr std::size_t CHUNK = std::size_t{1} << 20;

    PartReader(PartReader&& other) noexcept;
    PartReader& operator=(PartReader&&) = delete;
    ~PartReader() override;

    // An error is final: every later read gives it again.
    orlith_core::Result<std::size_t, IoError> read(std::span<char> buf) override;

    // Reads what is left, dropping it, and gives the first error of the whole part. A
    // failed integrity check shows only at the end of the data, so a caller that stopped
    // early calls this before it trusts what it read.
    orlith_core::Result<void, IoError> finish();

private:
    friend class Package;
    PartReader(zip_file* file, std::string name, std::uint64_t cap, std::uint64_t remaining, std::uint64_t declared,
               std::uint64_t& read_total) noexcept;

    IoError fail(IoError error);

    zip_file* file_;                // none when the part was inflated whole
    std::vector<char> whole_;       // the part inflated at once, read from `served_`
    std::size_t served_ = 0;
    std::string name_;              // as the caller gave it
    std::uint64_t cap_;             // the part limit
    std::uint64_t remaining_;       // of the package budget when the part was opened
    std::uint64_t allowance_;       // the smaller of the two
    std::uint64_t declared_;        // the uncompressed size the archive claims
    std::uint64_t got_ = 0;
    std::uint64_t* read_total_;
    std::optional<IoError> error_;
    bool done_ = false;
};

}  // namespace orlith_xlsx::package
