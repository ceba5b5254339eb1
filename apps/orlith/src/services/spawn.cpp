#include "services/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include "orlith_core/spawn_attributes.h"

extern char** environ;

namespace orlith::services {

namespace {

bool executable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool on_path(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return executable_file(program);
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (executable_file((folder.empty() ? std::string(".") : std::string(folder)) + "/" + program)) return true;
        if (colon == std::string_view::npos) return false;
        folders.remove_prefix(colon + 1);
    }
}

std::optional<int> wait_for_exit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

orlith_core::Result<pid_t> start_program(const std::string& program, const std::vector<std::string>& args,
                                         std::optional<int> output_fd, bool own_group) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    orlith_core::SpawnAttributes attributes;
    if (own_group) attributes.own_process_group();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (output_fd) {
        posix_spawn_file_actions_adddup2(&actions, *output_fd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return orlith_core::fail(std::string(std::strerror(failed)));
    return child;
}

std::optional<std::string> output_of(const std::string& program, const std::vector<std::string>& args) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    auto child = start_program(program, args, pipe_fds[1]);
    close(pipe_fds[1]);
    if (!child) {
        close(pipe_fds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
        if (got > 0) output.append(buffer, std::size_t(got));
        else if (got == 0 || errno != EINTR) break;
    }
    close(pipe_fds[0]);
    if (wait_for_exit(child.value()) != 0) return std::nullopt;
    return output;
}

}  // namespace orlith::services
