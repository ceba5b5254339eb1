#pragma once

#include <filesystem>
#include <string>

#include "orlith_core/result.h"

namespace orlith_core {

// The file a save to a path replaces: its folder, held open so that every later
// step acts on the folder that was checked, and its name in that folder.
class SaveTarget {
public:
    // Follows symbolic links only where the kernel's protected-symlinks rule
    // would: a link in a world-writable sticky folder (the shared temporary
    // folder) is followed only when it belongs to this user or to the folder's
    // owner, since anyone else could have planted it there. A link whose target
    // does not exist is never followed. Every link on the way is checked, the
    // folders' too. What stands at the end must be a regular file or nothing.
    // The failure is the user's message, naming the path as given.
    static Result<SaveTarget> resolve(const std::filesystem::path& path);

    SaveTarget(SaveTarget&& other) noexcept;
    SaveTarget& operator=(SaveTarget&& other) noexcept;
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;
    ~SaveTarget();

    // Success when the name holds a regular file or nothing; else the refusal
    // "`<path>` is not a regular file.". In a world-writable sticky folder a file
    // only this user or the folder's owner made may be replaced, as the kernel's
    // protected-regular rule has it: "`<path>` belongs to another user (<name>);
    // save elsewhere.".
    Result<void> check_replaceable(const std::filesystem::path& path) const;

    int folder() const { return folder_; }
    const std::string& name() const { return name_; }

private:
    SaveTarget(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}

    int folder_ = -1;
    std::string name_;
};

}  // namespace orlith_core
