#include "launcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orlith_e2e {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path fresh_dir() {
    static std::atomic<int> counter = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("orlith_e2e_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home");
    return dir;
}

}  // namespace

std::filesystem::path orlith_binary() { return ORLITH_BINARY; }

Launched::Launched(const std::filesystem::path& binary, const std::vector<std::string>& args,
                   const std::map<std::string, const char*>& env,
                   const std::map<std::string, std::string>& home_files)
    : dir_(fresh_dir()), home_(dir_ / "home"), runtime_(dir_ / "runtime") {
    std::filesystem::create_directory(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    for (const auto& [path, text] : home_files) {
        std::filesystem::create_directories((home_ / path).parent_path());
        std::ofstream(home_ / path, std::ios::binary) << text;
    }
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    vars.erase("XDG_CONFIG_HOME");
    // The user's session bus may have a window of the program already: a launch
    // would hand its files there. Tests that want a bus give their own.
    vars.erase("DBUS_SESSION_BUS_ADDRESS");
    vars["HOME"] = home_.string();
    vars["XDG_RUNTIME_DIR"] = runtime_.string();
    vars["LIBGL_ALWAYS_SOFTWARE"] = "1";
    for (const auto& [name, value] : env) {
        if (value == nullptr) vars.erase(name);
        else vars[name] = value;
    }
    std::vector<std::string> env_text;
    for (const auto& [name, value] : vars) env_text.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_text{binary.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string(), cwd = dir_.string();

    pid_ = fork();
    if (pid_ == 0) {
        const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

Launched::~Launched() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string Launched::stderr_text() const { return read_all(dir_ / "stderr"); }
std::string Launched::stdout_text() const { return read_all(dir_ / "stdout"); }

std::optional<int> Launched::wait_exit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!reaped_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (done < 0 || std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

double Launched::cpu_seconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

XSession::XSession() : display_(XOpenDisplay(nullptr)) {}

XSession::~XSession() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

namespace {

std::optional<unsigned long> window_of(Display* display, Window window, pid_t pid, Atom pid_atom) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        const bool ours = count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
        if (ours) return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &n)) return std::nullopt;
    std::optional<unsigned long> found;
    for (unsigned int i = 0; i < n && !found; ++i) found = window_of(display, children[i], pid, pid_atom);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

std::optional<WindowInfo> XSession::wait_window(pid_t pid, std::chrono::milliseconds timeout) {
    if (display_ == nullptr) return std::nullopt;
    const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (const auto window = window_of(display_, DefaultRootWindow(display_), pid, pid_atom)) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, *window, &attributes) && attributes.map_state == IsViewable) {
                WindowInfo info;
                info.id = *window;
                info.width = attributes.width;
                info.height = attributes.height;
                char* name = nullptr;
                if (XFetchName(display_, *window, &name) && name != nullptr) {
                    info.title = name;
                    XFree(name);
                }
                XClassHint hint{};
                if (XGetClassHint(display_, *window, &hint)) {
                    info.wm_class = hint.res_class != nullptr ? hint.res_class : "";
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                return info;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

void XSession::send_delete(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

std::vector<std::uint32_t> XSession::pixels(unsigned long window, int x, int y, int width, int height) {
    if (display_ == nullptr || width <= 0 || height <= 0) return {};
    XImage* image = XGetImage(display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> read;
    read.reserve(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            read.push_back(std::uint32_t(XGetPixel(image, column, row)) & 0xFFFFFFu);
    XDestroyImage(image);
    return read;
}

}  // namespace orlith_e2e
