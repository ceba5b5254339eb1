#include "host/key_characters.h"

#include <GLFW/glfw3.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "orlith_core/thread.h"
#include "orlith_core/utf8.h"

// GLFW's own X11 functions; its glfw3native.h would want Xrandr's headers for them.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace orlith::host {

namespace {

// A mapping change of at most this many keys binds keys for typing; a longer
// one is a layout switch (or the server restating the whole map), whose keys
// the toolkit reads right.
constexpr int MOST_KEYS_REBOUND = 4;
// How long the toolkit's press waits for the watch to read it, when its key was rebound.
constexpr auto WATCH_LAG = std::chrono::milliseconds(100);
// Presses kept for the toolkit to reach.
constexpr std::size_t PRESSES_KEPT = 4096;

// The character of a keysym: Latin-1 keysyms are their code points, and
// 0x01000000 plus a code point is that code point. Other keysyms are none.
std::optional<char32_t> keysym_character(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff)) return char32_t(sym);
    if (sym >= 0x01000100 && sym <= 0x0110ffff) return char32_t(sym - 0x01000000);
    return std::nullopt;
}

struct Press {
    std::uint64_t seq = 0;
    int keycode = 0;
    std::optional<std::string> text;  // for a rebound key with a character
};

}  // namespace

struct KeyCharacters::Watch {
    Display* display = nullptr;
    int xkb_event = -1;
    int wake = -1;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Press> presses;   // read, not yet reached by the toolkit
    std::bitset<256> rebound;    // keys bound on their own since the watch began
    std::uint64_t read = 0;      // presses read
    std::uint64_t reached = 0;   // presses the toolkit reported
    std::array<Time, 256> last_press{};

    ~Watch() {
        if (thread.joinable()) {
            const std::uint64_t one = 1;
            (void)!::write(wake, &one, sizeof one);
            thread.join();
        }
        if (display != nullptr) XCloseDisplay(display);
        if (wake >= 0) ::close(wake);
    }

    void rebind(int first, int count) {
        // The server reports a key's own binding both as itself and as part of
        // the whole keyboard changing: a key stays rebound through that.
        if (count > MOST_KEYS_REBOUND) return;
        std::lock_guard lock(mutex);
        for (int k = first; k < first + count && k < 256; ++k)
            if (k >= 0) rebound.set(std::size_t(k));
    }

    void take_press(XKeyEvent& key) {
        const auto code = std::size_t(key.keycode & 0xff);
        // The toolkit drops a press an input method repeats, which carries the
        // time of the one before, and keeps the first of each key.
        const Time since = key.time - last_press[code];
        if (key.keycode == 0 || !(since == key.time || (since > 0 && since < (Time(1) << 31)))) return;
        last_press[code] = key.time;
        KeySym sym = NoSymbol;
        char ignored[32];
        XLookupString(&key, ignored, sizeof ignored, &sym, nullptr);
        std::lock_guard lock(mutex);
        Press press{.seq = ++read, .keycode = int(key.keycode), .text = std::nullopt};
        if (rebound.test(code)) {
            press.text.emplace();
            const auto c = keysym_character(sym);
            if (c && *c >= 32 && !(*c >= 127 && *c < 160)) orlith_core::utf8::encode(*c, *press.text);
            else if (!c && sym != NoSymbol) press.text.reset();  // a keysym of no known character: the toolkit's
        }
        presses.push_back(std::move(press));
        if (presses.size() > PRESSES_KEPT) presses.pop_front();
        arrived.notify_all();
    }

    void take(XEvent& event) {
        if (event.type == KeyPress) {
            take_press(event.xkey);
        } else if (event.type == MappingNotify) {
            if (event.xmapping.request == MappingKeyboard) rebind(event.xmapping.first_keycode, event.xmapping.count);
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == xkb_event) {
            auto& any = reinterpret_cast<XkbAnyEvent&>(event);
            if (any.xkb_type != XkbMapNotify) return;
            auto& map = reinterpret_cast<XkbMapNotifyEvent&>(event);
            if (map.changed & XkbKeySymsMask) rebind(map.first_key_sym, map.num_key_syms);
            XkbRefreshKeyboardMapping(&map);
        }
    }

    void serve() {
        pollfd ready[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                take(event);
            }
            if (::poll(ready, 2, -1) < 0 && errno != EINTR) return;
            if (ready[1].revents != 0 || (ready[0].revents & (POLLERR | POLLHUP)) != 0) return;
        }
    }
};

std::unique_ptr<KeyCharacters> KeyCharacters::watch(GLFWwindow* glfw_window) {
    Display* shared = glfwGetX11Display();
    const Window window = glfwGetX11Window(glfw_window);
    if (shared == nullptr || window == 0) return nullptr;
    auto watch = std::make_unique<Watch>();
    watch->display = XOpenDisplay(DisplayString(shared));
    watch->wake = eventfd(0, EFD_CLOEXEC);
    if (watch->display == nullptr || watch->wake < 0) return nullptr;
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(watch->display, &opcode, &watch->xkb_event, &error, &major, &minor))
        XkbSelectEventDetails(watch->display, XkbUseCoreKbd, XkbMapNotify, XkbKeySymsMask, XkbKeySymsMask);
    else
        watch->xkb_event = -1;
    XSelectInput(watch->display, window, KeyPressMask);
    XFlush(watch->display);
    Watch* serving = watch.get();
    watch->thread = orlith_core::thread::spawn("key characters", [serving] { serving->serve(); });
    return std::unique_ptr<KeyCharacters>(new KeyCharacters(std::move(watch)));
}

KeyCharacters::KeyCharacters(std::unique_ptr<Watch> watch) : watch_(std::move(watch)) {}

KeyCharacters::~KeyCharacters() = default;

std::optional<std::string> KeyCharacters::next_press(int keycode) {
    Watch& w = *watch_;
    std::unique_lock lock(w.mutex);
    const std::uint64_t seq = ++w.reached;
    const bool rebound = keycode >= 0 && keycode < 256 && w.rebound.test(std::size_t(keycode));
    const auto found = [&] {
        while (!w.presses.empty() && w.presses.front().seq < seq) w.presses.pop_front();
        return !w.presses.empty();
    };
    if (!found() && !(rebound && w.arrived.wait_for(lock, WATCH_LAG, found))) return std::nullopt;
    // The toolkit and the watch see the same presses; should they part, the
    // next press of this key is this one.
    auto press = w.presses.begin();
    while (press != w.presses.end() && press->keycode != keycode) ++press;
    if (press == w.presses.end()) return std::nullopt;
    w.reached = press->seq;
    auto text = std::move(press->text);
    w.presses.erase(w.presses.begin(), press + 1);
    return text;
}

}  // namespace orlith::host
