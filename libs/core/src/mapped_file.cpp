/*
 * Maps a regular file read-only and owns the mapping. A moved-from object holds null and size
 * zero, so each mapping is released once.
 */
#include "orlith_core/mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "orlith_core/regular_file.h"
#include "system_failure.h"

namespace orlith_core {

Result<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    const auto file = RegularFile::open(path);
    if (!file) return fail(file.error());
    const auto size = static_cast<std::size_t>(file->size());
    // mmap refuses a length of zero, so an empty file gets a null pointer, which the destructor
    // skips.
    if (size == 0) return MappedFile(nullptr, 0);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file->descriptor(), 0);
    if (data == MAP_FAILED) return system_failure(path.string(), errno);
    // Documents are read front to back: read ahead eagerly.
    ::madvise(data, size, MADV_SEQUENTIAL);
    return MappedFile(static_cast<const char*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // The swaps leave the old mapping in taken, which unmaps it on return. Moving an object to
    // itself keeps its mapping.
    MappedFile taken(std::move(other));
    std::swap(data_, taken.data_);
    std::swap(size_, taken.size_);
    return *this;
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
}

void MappedFile::release_before(std::size_t offset) const {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounded down to whole pages: with 4096-byte pages, offset 10000 releases 8192 bytes.
    // Released pages are loaded from the file again if read later.
    const std::size_t length = std::min(offset, size_) / page * page;
    // The mapping is private and never written, so its pages are only copies of the file's.
    if (length > 0) ::madvise(const_cast<char*>(data_), length, MADV_DONTNEED);
}

}  // namespace orlith_core
