#include "orlith_core/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orlith_core::process {
namespace {

constexpr const char* TUNABLES = "GLIBC_TUNABLES";
constexpr std::string_view HEAP_ASKS = "glibc.malloc.hugetlb=1";

std::string kernel_mode() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    return line;
}

// The executable's own path: run as /proc/self/exe the restarted program would
// show in ps, top and pgrep as "exe".
std::string own_executable() {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !std::filesystem::is_regular_file(resolved, error)) return "/proc/self/exe";
    return resolved.string();
}

}  // namespace

std::optional<std::string> tunables_asking_for_huge_pages(const char* current, std::string_view kernel_mode) {
    if (kernel_mode.find("[madvise]") == std::string_view::npos) return std::nullopt;
    const std::string_view tunables = current != nullptr ? current : "";
    // Also what ends the restart: the restarted program finds its own request.
    if (tunables.find("glibc.malloc.hugetlb") != std::string_view::npos) return std::nullopt;
    if (tunables.empty()) return std::string(HEAP_ASKS);
    return std::string(tunables) + ":" + std::string(HEAP_ASKS);
}

void restart_asking_for_huge_pages(char** argv) {
#ifdef __GLIBC__
    const char* current = std::getenv(TUNABLES);
    const std::optional<std::string> wanted = tunables_asking_for_huge_pages(current, kernel_mode());
    if (!wanted) return;
    const std::optional<std::string> before = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    if (setenv(TUNABLES, wanted->c_str(), 1) != 0) return;
    execv(own_executable().c_str(), argv);
    // Still here: run on as started.
    if (before)
        setenv(TUNABLES, before->c_str(), 1);
    else
        unsetenv(TUNABLES);
#else
    (void)argv;
#endif
}

}  // namespace orlith_core::process
