#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "orlith_core/result.h"

namespace orlith_core {

// A file's bytes mapped read-only, read in place without a copy. A file cut short
// by another program while mapped would fault on the missing pages: keep the
// mapping only as long as one read of the document.
class MappedFile {
public:
    // The whole file, or "<path>: <the system's error text>". An empty file maps nothing.
    static Result<MappedFile> open(const std::filesystem::path& path);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    std::string_view text() const { return {data_, size_}; }

    // Lets the whole pages before `offset` go from memory; reading them again
    // brings them back from the file.
    void release_before(std::size_t offset) const;

private:
    MappedFile(const char* data, std::size_t size) : data_(data), size_(size) {}

    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace orlith_core
