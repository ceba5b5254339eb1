/*
 * Gets a last message out when a thread or the whole process fails. install_failure_hook() sets up
 * separate routes: a thread's failure goes to the logger if it accepts errors, an uncaught
 * exception to on_terminate(), and the listed signals to on_fatal_signal(). The last two bypass
 * the logger and write straight to standard error, then let the process end by the signal.
 */
#include "logging/failure_hook.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "orlith_core/fd_write.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"

namespace orlith::logging {
namespace {

namespace log = orlith_core::log;
using orlith_core::fd::write_all;

struct FatalSignal {
    int number;
    std::string_view line;
};

// Each text carries its own line end, because the handler writes it unchanged.
constexpr FatalSignal FATAL_SIGNALS[] = {
    {SIGSEGV, "orlith: internal error: segmentation fault (SIGSEGV)\n"},
    {SIGBUS, "orlith: internal error: bus error (SIGBUS)\n"},
    {SIGFPE, "orlith: internal error: arithmetic fault (SIGFPE)\n"},
    {SIGABRT, "orlith: internal error: aborted (SIGABRT)\n"},
};

// Runs in signal context: only the precomputed line is written.
void on_fatal_signal(int number) {
    for (const FatalSignal& fatal : FATAL_SIGNALS)
        if (fatal.number == number) write_all(STDERR_FILENO, fatal.line);
    // The handler was reset on entry: the signal now takes its default course.
    raise(number);
}

void on_terminate() {
    std::string line = "orlith: internal error: ";
    try {
        // Rethrowing is how the exception's type is reached; the catch blocks then choose the
        // wording.
        if (const std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
        line += "terminate called without an active exception";
    } catch (const std::exception& e) {
        line += "uncaught exception: ";
        line += e.what();
    } catch (...) {
        line += "uncaught exception of unknown type";
    }
    line += '\n';
    write_all(STDERR_FILENO, line);
    // With the handler still in place, abort() would add a second line about SIGABRT.
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

void report_internal_error(std::string_view text) {
    if (log::enabled(log::Level::Error, "orlith")) {
        log::write(log::Level::Error, "orlith", text);
        return;
    }
    std::string line = "orlith: ";
    line += text;
    line += '\n';
    write_all(STDERR_FILENO, line);
}

void install_failure_hook() {
    orlith_core::thread::set_failure_hook(report_internal_error);
    std::set_terminate(on_terminate);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_fatal_signal;
    // SA_RESETHAND restores the default action on entry, so raise() cannot re-enter the handler;
    // SA_NODEFER leaves the signal unblocked, so raise() acts at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal& fatal : FATAL_SIGNALS) sigaction(fatal.number, &action, nullptr);
}

}  // namespace orlith::logging
