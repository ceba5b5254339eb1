#pragma once

// The one way the program starts a thread: named for log lines, and a failure
// escaping its body is reported through the failure hook and ends only that thread.

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace orlith_core::thread {

// Starts `body` on a new thread called `name`. The system sees at most the
// first 15 bytes of the name; log lines see all of it.
std::thread spawn(std::string name, std::function<void()> body);

// The calling thread's name: its spawn name, else "main" on the main thread
// and "?" on any other.
std::string_view current_name();

// Receives "internal error: {}" texts of failed threads. The default writes
// "orlith: {}" to standard error. Set once at start, before any spawn.
using FailureHook = void (*)(std::string_view text);
void set_failure_hook(FailureHook hook) noexcept;
void report_failure(std::string_view text);

}  // namespace orlith_core::thread
