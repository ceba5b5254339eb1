#include "startup/updater.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "startup/identity.h"
#include "orlith_core/spawn_attributes.h"

extern char** environ;

namespace orlith {

std::optional<std::filesystem::path> find_updater(const std::filesystem::path& exe_folder) {
    for (const auto& candidate : {exe_folder / "plenara-update", exe_folder / "../lib/orlith/plenara-update"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

void launch_updater() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !exe.has_parent_path()) return;
    const auto updater = find_updater(exe.parent_path());
    if (!updater) return;
    std::string path = updater->string();
    std::string args[] = {path, "--background", "--app", "orlith", "--version", VERSION};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, orlith_core::SpawnAttributes().get(), argv, environ) != 0) return;
    // Reaped in the background so it leaves no zombie; nobody waits for it.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace orlith
