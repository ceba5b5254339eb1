#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace orlith_e2e {

// The built orlith executable.
std::filesystem::path orlith_binary();

// One started orlith process with a fresh HOME and XDG_RUNTIME_DIR, no session
// bus unless `env` names one, and software OpenGL, its standard error in a
// file. Only this child is ever signalled.
class Launched {
public:
    // `env` is added to this process's environment; a null value removes a
    // variable. `home_files` (path under HOME, text) are written first.
    Launched(const std::filesystem::path& binary, const std::vector<std::string>& args,
             const std::map<std::string, const char*>& env = {},
             const std::map<std::string, std::string>& home_files = {});
    ~Launched();
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    pid_t pid() const { return pid_; }
    const std::filesystem::path& home() const { return home_; }
    const std::filesystem::path& runtime() const { return runtime_; }
    std::filesystem::path config() const { return home_ / ".config/Plenara Zarara"; }
    std::string stderr_text() const;
    std::string stdout_text() const;

    // The exit status, or none when it did not end in time (or was signalled).
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    // User plus system CPU time so far, in seconds.
    double cpu_seconds() const;

private:
    std::filesystem::path dir_, home_, runtime_;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// The process's top-level window as the X server sees it.
struct WindowInfo {
    unsigned long id = 0;
    std::string title, wm_class;
    int width = 0, height = 0;
};

// An X connection for finding a process's window and closing it as a window
// manager would.
class XSession {
public:
    XSession();
    ~XSession();
    bool connected() const { return display_ != nullptr; }
    std::optional<WindowInfo> wait_window(pid_t pid, std::chrono::milliseconds timeout);
    void send_delete(unsigned long window);
    // The window's pixels in that rectangle as 0xRRGGBB, row by row, as the X
    // server holds them now; empty when it cannot read them.
    std::vector<std::uint32_t> pixels(unsigned long window, int x, int y, int width, int height);

private:
    ::_XDisplay* display_;
};

}  // namespace orlith_e2e
