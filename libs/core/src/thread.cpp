/*
 * Starts named threads and reports an exception that escapes a thread's body through a replaceable
 * hook, stderr by default. The name is stored per thread before the body runs, so code in it can
 * ask for the current name. The hook is atomic, as threads may report while another sets it.
 */
#include "orlith_core/thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "orlith_core/fd_write.h"

namespace orlith_core::thread {
namespace {

thread_local std::string spawned_name;

void write_to_stderr(std::string_view text) {
    std::string line = "orlith: ";
    line += text;
    line += '\n';
    fd::write_all(STDERR_FILENO, line);
}

std::atomic<FailureHook> failure_hook{write_to_stderr};

// The kernel takes 15 bytes and a terminator; a cut never splits a UTF-8 character.
std::string system_name(std::string_view name) {
    // With 14 ASCII bytes and then a two-byte character, the cut at 15 would fall inside it and
    // moves back to 14.
    std::size_t end = std::min<std::size_t>(name.size(), 15);
    if (end < name.size())
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

std::string failure_text(std::string_view thread, std::string_view what) {
    std::string text = "internal error: thread '";
    text += thread;
    text += "' failed: ";
    text += what;
    return text;
}

}  // namespace

std::thread spawn(std::string name, std::function<void()> body) {
    return std::thread([name = std::move(name), body = std::move(body)] {
        spawned_name = name;
        pthread_setname_np(pthread_self(), system_name(name).c_str());
        try {
            // An exception leaving a thread's function would end the whole process through
            // std::terminate.
            body();
        } catch (const std::exception& e) {
            report_failure(failure_text(name, e.what()));
        } catch (...) {
            report_failure(failure_text(name, "unknown exception"));
        }
    });
}

std::string_view current_name() {
    if (!spawned_name.empty()) return spawned_name;
    // On Linux the main thread's id equals the process id.
    return syscall(SYS_gettid) == getpid() ? "main" : "?";
}

void set_failure_hook(FailureHook hook) noexcept { failure_hook.store(hook ? hook : write_to_stderr); }

void report_failure(std::string_view text) { failure_hook.load()(text); }

}  // namespace orlith_core::thread
