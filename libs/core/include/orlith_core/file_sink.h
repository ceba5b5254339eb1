#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "orlith_core/byte_sink.h"
#include "orlith_core/result.h"

namespace orlith_core {

class SaveTarget;

// Writes to a descriptor that the caller keeps open (standard output).
class DescriptorSink final : public ByteSink {
public:
    // `name` stands for the file in messages.
    DescriptorSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    void write(std::string_view bytes) override;
    // Success, or "<name>: <the system's error text>" of the first failed write.
    Result<void> status() const;

private:
    int fd_;
    std::string name_;
    int error_ = 0;
};

// Replaces the file at `path` whole; when `path` is a symbolic link, the file it
// leads to, and the link stays. Links anywhere in the path, folders' included,
// are followed only where the kernel's protected-symlinks rule would follow them,
// and never to a file that does not exist; a path that ends at anything but a
// regular file (a pipe, a device, a socket, a folder) is refused. A refused path
// is written nothing. The bytes go to a new
// "<file>.vqtmp.XXXXXX" beside that file (the name cut short where it would pass
// the folder's name limit), which commit() puts on disk and renames over it, so
// until then, and after any failure, the file keeps its old content, and nothing
// else in its folder is touched. The new file keeps the old one's mode and, where
// the process may set them, its owner and group. A sink dropped without a
// successful commit removes the temporary.
class ReplacingFileSink final : public ByteSink {
public:
    explicit ReplacingFileSink(std::filesystem::path path);
    ReplacingFileSink(const ReplacingFileSink&) = delete;
    ReplacingFileSink& operator=(const ReplacingFileSink&) = delete;
    ~ReplacingFileSink() override;

    void write(std::string_view bytes) override;
    // Once, after the last write: success, the refusal of the path, or
    // "<path>: <the system's error text>" of the first step that failed.
    Result<void> commit();

private:
    void remove_temp();

    std::filesystem::path path_;          // as the user named it, for messages
    std::unique_ptr<SaveTarget> target_;  // the file replaced; none when the path was refused
    std::string refusal_;
    std::string temp_;  // in the target's folder
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace orlith_core
