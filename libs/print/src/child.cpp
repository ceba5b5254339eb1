/*
 * Runs an external program with its standard streams joined to pipes or /dev/null, collects what
 * it writes and reaps it. The calls go in order: start gives a Child whose descriptors and pid the
 * caller must look after, drain reads output and error until both are closed, and wait collects
 * the status. A descriptor of -1 means absent or closed throughout, so a pipe that was never
 * opened is handled like one that has ended.
 */
#include "child.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include "orlith_core/spawn_attributes.h"

extern char** environ;

namespace orlith_print::child {
namespace {

// An entry without "=" counts as all name, since find then gives npos: "LANG=C" gives "LANG", and
// "LANG" gives "LANG" too.
std::string_view name_of(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::string system_text(int error) { return std::strerror(error); }

// Owns whichever ends it still holds, so every return from start closes the leftovers without
// cleanup code of its own.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        close_fd(read);
        close_fd(write);
    }
};

// Close-on-exec, so a child started by another thread at the same time never holds an end.
bool open_pipe(Pipe& pipe) {
    int fds[2];
    // On failure both ends stay -1 and errno is left for start to turn into text.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pipe.read = fds[0];
    pipe.write = fds[1];
    return true;
}

}  // namespace

void close_fd(int& fd) {
    // Setting -1 makes a second call harmless; closing the old number again could hit a descriptor
    // opened since.
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::vector<std::string> environment_with(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        bool replaced = false;
        // Inherited "LANG=de" with the override "LANG=C" is dropped here, so the child finds only
        // "LANG=C".
        for (const auto& o : overrides) replaced = replaced || name_of(o) == name_of(text);
        if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

orlith_core::Result<Child> start(const std::string& program, const std::vector<std::string>& args,
                                 const std::optional<std::vector<std::string>>& environment, bool input_pipe,
                                 bool error_pipe) {
    Pipe in, out, err;
    if ((input_pipe && !open_pipe(in)) || !open_pipe(out) || (error_pipe && !open_pipe(err)))
        return orlith_core::fail(system_text(errno));

    // The pointers borrow from program and args, which outlive the spawn call. The list must end
    // in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment) {
        for (const auto& entry : *environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }

    const orlith_core::SpawnAttributes attributes;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy that dup2 makes is not close-on-exec, so the child keeps the standard number while
    // the original pipe ends vanish at exec.
    if (input_pipe)
        posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    if (error_pipe)
        posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    // The error number is the return value here, not errno.
    const int failed = posix_spawnp(&child.pid, program.c_str(), &actions, attributes.get(), argv.data(),
                                    environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return orlith_core::fail(system_text(failed));

    // The parent's ends move to child and leave -1 behind. The child's ends stay in the Pipes and
    // are closed on return; if the parent kept out.write open, drain would never see the end of
    // the output.
    std::swap(child.input, in.write);
    std::swap(child.output, out.read);
    std::swap(child.error, err.read);
    return child;
}

orlith_core::Result<void> drain(Child& child, std::string& output, std::string& error) {
    char buffer[65536];
    while (child.output >= 0 || child.error >= 0) {
        // poll skips negative descriptors and reports no events for them, so a closed stream can
        // stay in the array.
        pollfd fds[2] = {{child.output, POLLIN, 0}, {child.error, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            // Saved first, because the closes below may change errno.
            const int failed = errno;
            close_fd(child.output);
            close_fd(child.error);
            return orlith_core::fail(system_text(failed));
        }
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? child.output : child.error;
            // A hang-up without data also sets revents; the read then returns 0 and the stream is
            // closed below.
            if (fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                (i == 0 ? output : error).append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // Reached at the end of the stream and on a read error other than EINTR. Both keep
                // what was read so far and do not make drain fail.
                close_fd(fd);
            }
        }
    }
    return {};
}

std::optional<int> wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    // Without further flags waitpid reports only ended children, so one that did not exit was
    // ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orlith_print::child
