#pragma once

#include <filesystem>
#include <optional>

namespace orlith {

// The updater beside the executable, else in ../lib/orlith/ from its folder;
// none unless one of them is a regular file.
std::optional<std::filesystem::path> find_updater(const std::filesystem::path& exe_folder);

// Starts the updater, if there is one, without a shell and without waiting
// for it; every failure is ignored.
void launch_updater();

}  // namespace orlith
