#include "services/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <variant>
#include <vector>

#include "orlith_core/channel.h"
#include "orlith_core/thread.h"
#include "services/clipboard_formats.h"

namespace orlith::services {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t INCR_ABOVE = 256 * 1024;  // larger data goes in steps
constexpr std::size_t INCR_STEP = 64 * 1024;
constexpr std::size_t READ_LIMIT = std::size_t(256) * 1024 * 1024;
constexpr auto STEP_WAIT = std::chrono::seconds(1);
constexpr auto STALLED_SEND = std::chrono::seconds(5);  // a requestor that stopped taking steps

// X errors on our connection are expected (a requestor's window may vanish
// mid-answer) and ignored; errors of other connections go to the handler
// that was there before ours.
std::atomic<Display*> our_display{nullptr};
std::atomic<XErrorHandler> earlier_handler{nullptr};

int on_x_error(Display* display, XErrorEvent* error) {
    if (display == our_display.load()) return 0;
    const XErrorHandler earlier = earlier_handler.load();
    return earlier != nullptr ? earlier(display, error) : 0;
}

// Installs ours again when another library replaced it since.
void keep_error_handler() {
    const XErrorHandler previous = XSetErrorHandler(on_x_error);
    if (previous != on_x_error) earlier_handler.store(previous);
}

struct Owned {
    std::optional<std::shared_ptr<const std::string>> html;  // the whole document
    std::shared_ptr<const std::string> text;
    Time since = CurrentTime;
};

// An answer larger than INCR_ABOVE, handed over a step each time the requestor
// deletes the property.
struct Send {
    Window requestor;
    Atom property, type;
    std::shared_ptr<const std::string> bytes;
    std::size_t offset = 0;
    bool done = false;  // the last step went out; an empty one ends it
    Clock::time_point last_step;
};

}  // namespace

enum class X11Clipboard::Flavour { Html, Text };

struct X11Clipboard::Request {
    struct Set {
        std::optional<std::string> html;
        std::string text;
        orlith_core::Sender<orlith_core::Result<void>> reply;
    };
    struct Read {
        Flavour flavour;
        orlith_core::Sender<std::optional<std::string>> reply;
    };
    struct HandOver {
        orlith_core::Sender<bool> reply;
    };
    std::variant<Set, Read, HandOver> what;
};

struct X11Clipboard::Server {
    Display* display = nullptr;
    Window window = 0;
    int wake = -1;  // an eventfd the interface thread writes after each request
    std::optional<orlith_core::Receiver<Request>> inbox;
    std::optional<orlith_core::Sender<Request>> requests;
    std::atomic<bool> stop{false};
    std::thread thread;

    Atom clipboard, targets, html_atom, utf8, text_atom, incr, manager, save_targets, property, stamp;
    std::optional<Owned> owned;
    std::vector<Send> sends;
    std::atomic<std::uint64_t> taken{0};

    ~Server() {
        if (thread.joinable()) {
            stop = true;
            requests.reset();
            wake_up();
            thread.join();
        }
        if (display != nullptr) {
            our_display.store(nullptr);
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
        if (wake >= 0) close(wake);
    }

    void wake_up() const {
        const std::uint64_t one = 1;
        (void)!write(wake, &one, sizeof one);
    }

    void intern_atoms() {
        const char* names[] = {"CLIPBOARD",         "TARGETS",      "text/html",        "UTF8_STRING",    "TEXT",
                               "INCR",              "CLIPBOARD_MANAGER", "SAVE_TARGETS", "ORLITH_SELECTION",
                               "ORLITH_TIMESTAMP"};
        Atom atoms[std::size(names)];
        XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, atoms);
        clipboard = atoms[0];
        targets = atoms[1];
        html_atom = atoms[2];
        utf8 = atoms[3];
        text_atom = atoms[4];
        incr = atoms[5];
        manager = atoms[6];
        save_targets = atoms[7];
        property = atoms[8];
        stamp = atoms[9];
    }

    // The thread: X events and requests until the clipboard is dropped.
    void serve() {
        // However the thread ends, waiting and later requests get no answer
        // instead of waiting for ever.
        struct Closing {
            Server& server;
            ~Closing() { server.inbox.reset(); }
        } closing{*this};
        for (;;) {
            keep_error_handler();
            while (!stop) {
                auto request = inbox->try_recv();
                if (!request) break;
                carry_out(std::move(request.value()));
            }
            if (stop) return;
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                handle(event);
            }
            drop_stalled_sends();
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake, POLLIN, 0}};
            const int timeout = sends.empty() ? -1 : 1000;
            if (poll(fds, 2, timeout) < 0 && errno != EINTR) return;
            if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) return;  // the server went away
            std::uint64_t count = 0;
            if ((fds[1].revents & POLLIN) != 0) (void)!read(wake, &count, sizeof count);
        }
    }

    // Waits for an event `wanted` accepts, serving every other one meanwhile.
    std::optional<XEvent> wait_for(const std::function<bool(const XEvent&)>& wanted) {
        const auto deadline = Clock::now() + STEP_WAIT;
        for (;;) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (wanted(event)) return event;
                handle(event);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd fd = {ConnectionNumber(display), POLLIN, 0};
            if (poll(&fd, 1, int(left)) < 0 && errno != EINTR) return std::nullopt;
            if ((fd.revents & (POLLERR | POLLHUP)) != 0) return std::nullopt;
        }
    }

    void carry_out(Request request) {
        if (auto* set = std::get_if<Request::Set>(&request.what)) {
            set->reply.send(take_selection(std::move(set->html), std::move(set->text)));
        } else if (auto* read = std::get_if<Request::Read>(&request.what)) {
            read->reply.send(read->flavour == Flavour::Html ? read_html() : read_text());
        } else if (auto* hand = std::get_if<Request::HandOver>(&request.what)) {
            hand->reply.send(hand_over());
        }
    }

    // The server's time now, from a property change of our own window.
    Time server_time() {
        XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        const auto event = wait_for([&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == window && e.xproperty.atom == stamp;
        });
        return event ? event->xproperty.time : CurrentTime;
    }

    orlith_core::Result<void> take_selection(std::optional<std::string> html, std::string text) {
        const Time now = server_time();
        Owned data{std::nullopt, std::make_shared<const std::string>(std::move(text)), now};
        if (html) data.html = std::make_shared<const std::string>(std::move(*html));
        XSetSelectionOwner(display, clipboard, window, now);
        if (XGetSelectionOwner(display, clipboard) != window) {
            owned.reset();
            return orlith_core::fail("the X server did not give this program the clipboard");
        }
        owned = std::move(data);
        return {};
    }

    std::optional<std::string> read_html() {
        if (owned) return owned->html ? std::optional(**owned->html) : std::nullopt;
        bool answered = false;
        Atom type = None;
        auto bytes = convert(html_atom, answered, type);
        if (!bytes) return std::nullopt;
        return html_as_utf8(*bytes);
    }

    std::optional<std::string> read_text() {
        if (owned) return *owned->text;
        bool answered = false;
        Atom type = None;
        auto text = convert(utf8, answered, type);
        // An owner that did not answer is not asked again.
        if (!text && answered) text = convert(XA_STRING, answered, type);
        if (!text) return std::nullopt;
        // Some owners answer with another type than asked for.
        return type == XA_STRING ? utf8_from_latin1(*text) : std::move(*text);
    }

    // The owner's data for `target`, also when it comes in steps, and its
    // `type`; `answered` tells a refusal from an owner that kept silent.
    std::optional<std::string> convert(Atom target, bool& answered, Atom& type) {
        XDeleteProperty(display, window, property);
        XConvertSelection(display, clipboard, target, property, window, CurrentTime);
        const auto notify = wait_for([&](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == window && e.xselection.selection == clipboard &&
                   e.xselection.target == target;
        });
        answered = notify.has_value();
        if (!notify || notify->xselection.property == None) return std::nullopt;
        auto bytes = take_property(type);
        if (!bytes || type != incr) return bytes;
        // Deleting the INCR property asked for the first step.
        std::string whole;
        for (;;) {
            const auto step = wait_for([&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.window == window && e.xproperty.atom == property &&
                       e.xproperty.state == PropertyNewValue;
            });
            if (!step) return std::nullopt;
            auto piece = take_property(type);
            if (!piece) return std::nullopt;
            if (piece->empty()) return whole;
            if (whole.size() + piece->size() > READ_LIMIT) {
                // Too large: the owner is left to give up on its own.
                return std::nullopt;
            }
            whole += *piece;
        }
    }

    // Reads and deletes our property; its bytes as the owner wrote them.
    std::optional<std::string> take_property(Atom& type) {
        std::string bytes;
        long offset = 0;  // in 32-bit units
        for (;;) {
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, property, offset, 1L << 20, False, AnyPropertyType, &type,
                                   &format, &items, &after, &data) != Success) {
                return std::nullopt;
            }
            const std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
            if (data != nullptr) {
                bytes.append(reinterpret_cast<const char*>(data), items * unit);
                XFree(data);
            }
            if (type == None) return std::nullopt;
            offset += long(items * std::size_t(format / 8) / 4);
            if (bytes.size() > READ_LIMIT) return std::nullopt;
            if (after == 0 || items == 0) break;
        }
        XDeleteProperty(display, window, property);
        return bytes;
    }

    bool hand_over() {
        if (!owned) return false;
        if (XGetSelectionOwner(display, manager) == None) return false;
        XConvertSelection(display, manager, save_targets, None, window, owned->since);
        const auto done = wait_for([&](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == window && e.xselection.selection == manager;
        });
        return done.has_value();
    }

    void handle(const XEvent& event) {
        if (event.type == SelectionRequest) {
            answer(event.xselectionrequest);
        } else if (event.type == SelectionClear) {
            const auto& clear = event.xselectionclear;
            if (clear.selection == clipboard && owned && (clear.time == CurrentTime || clear.time >= owned->since)) {
                owned.reset();
                taken.fetch_add(1, std::memory_order_relaxed);
            }
        } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
            next_step(event.xproperty.window, event.xproperty.atom);
        }
    }

    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent notify{};
        notify.type = SelectionNotify;
        notify.display = display;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = None;
        notify.time = request.time;
        const Atom into = request.property != None ? request.property : request.target;
        if (request.selection == clipboard && owned && (request.time == CurrentTime || request.time >= owned->since)) {
            if (request.target == targets) {
                std::vector<Atom> offered = {targets};
                if (owned->html) offered.push_back(html_atom);
                offered.insert(offered.end(), {utf8, XA_STRING, text_atom});
                XChangeProperty(display, request.requestor, into, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
                notify.property = into;
            } else if (auto bytes = data_for(request.target)) {
                const Atom type = request.target == text_atom ? utf8 : request.target;
                write_answer(request.requestor, into, type, std::move(bytes));
                notify.property = into;
            }
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
        XFlush(display);
    }

    std::shared_ptr<const std::string> data_for(Atom target) const {
        if (target == html_atom) return owned->html ? *owned->html : nullptr;
        if (target == utf8 || target == text_atom) return owned->text;
        if (target == XA_STRING) return std::make_shared<const std::string>(latin1_from_utf8(*owned->text));
        return nullptr;
    }

    // A server without big requests takes less than INCR_ABOVE at once.
    std::size_t largest_answer() const {
        const long units = std::max(XExtendedMaxRequestSize(display), XMaxRequestSize(display));
        return std::min(INCR_ABOVE, std::size_t(units) * 4 - 64);
    }

    void write_answer(Window requestor, Atom into, Atom type, std::shared_ptr<const std::string> bytes) {
        if (bytes->size() <= largest_answer()) {
            XChangeProperty(display, requestor, into, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes->data()), int(bytes->size()));
            return;
        }
        XSelectInput(display, requestor, PropertyChangeMask);
        const long size = long(bytes->size());
        XChangeProperty(display, requestor, into, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        sends.push_back(Send{requestor, into, type, std::move(bytes), 0, false, Clock::now()});
    }

    void next_step(Window requestor, Atom deleted) {
        for (auto it = sends.begin(); it != sends.end(); ++it) {
            if (it->requestor != requestor || it->property != deleted) continue;
            const std::size_t size = std::min(INCR_STEP, it->bytes->size() - it->offset);
            XChangeProperty(display, requestor, deleted, it->type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(it->bytes->data() + it->offset), int(size));
            it->offset += size;
            it->last_step = Clock::now();
            if (size == 0) {
                sends.erase(it);
                stop_watching(requestor);
            }
            XFlush(display);
            return;
        }
    }

    void drop_stalled_sends() {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < sends.size();) {
            if (now - sends[i].last_step < STALLED_SEND) {
                ++i;
                continue;
            }
            const Window requestor = sends[i].requestor;
            sends.erase(sends.begin() + std::ptrdiff_t(i));
            stop_watching(requestor);
        }
    }

    void stop_watching(Window requestor) {
        for (const auto& send : sends)
            if (send.requestor == requestor) return;
        XSelectInput(display, requestor, NoEventMask);
    }
};

orlith_core::Result<std::unique_ptr<X11Clipboard>> X11Clipboard::open(const char* display_name) {
    auto server = std::make_unique<Server>();
    server->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (server->wake < 0) return orlith_core::fail(std::string("no event descriptor for the clipboard"));
    Display* display = XOpenDisplay(display_name);
    if (display == nullptr) {
        const char* shown = XDisplayName(display_name);
        return orlith_core::fail(std::string("cannot open the X display \"") + (shown ? shown : "") + "\"");
    }
    std::unique_ptr<X11Clipboard> clipboard(new X11Clipboard());
    server->display = display;
    our_display.store(display);
    keep_error_handler();
    server->intern_atoms();
    server->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, server->window, PropertyChangeMask);
    XFlush(display);
    auto [requests, inbox] = orlith_core::channel<Request>();
    server->requests.emplace(std::move(requests));
    server->inbox.emplace(std::move(inbox));
    Server* serving = server.get();
    server->thread = orlith_core::thread::spawn("clipboard", [serving] { serving->serve(); });
    clipboard->server_ = std::move(server);
    return orlith_core::Result<std::unique_ptr<X11Clipboard>>(std::move(clipboard));
}

X11Clipboard::~X11Clipboard() = default;

template <typename Reply>
std::optional<Reply> X11Clipboard::ask(std::function<Request(orlith_core::Sender<Reply>)> make) {
    auto [reply, answer] = orlith_core::channel<Reply>();
    if (!server_->requests->send(make(std::move(reply)))) return std::nullopt;
    server_->wake_up();
    // The clipboard thread bounds every step of its work, so this ends.
    for (;;) {
        auto got = answer.recv_for(std::chrono::seconds(1));
        if (got) return std::move(got.value());
        if (got.error() == orlith_core::RecvError::Disconnected) return std::nullopt;
    }
}

orlith_core::Result<void> X11Clipboard::set(std::optional<std::string> html, std::string text) {
    auto done = ask<orlith_core::Result<void>>([&](auto reply) {
        return Request{Request::Set{std::move(html), std::move(text), std::move(reply)}};
    });
    if (!done) return orlith_core::fail(std::string("the clipboard thread has ended"));
    return std::move(*done);
}

std::optional<std::string> X11Clipboard::html() {
    auto read = ask<std::optional<std::string>>(
        [](auto reply) { return Request{Request::Read{Flavour::Html, std::move(reply)}}; });
    return read ? std::move(*read) : std::nullopt;
}

std::optional<std::string> X11Clipboard::text() {
    auto read = ask<std::optional<std::string>>(
        [](auto reply) { return Request{Request::Read{Flavour::Text, std::move(reply)}}; });
    return read ? std::move(*read) : std::nullopt;
}

std::uint64_t X11Clipboard::times_taken() const { return server_->taken.load(std::memory_order_relaxed); }

void X11Clipboard::hand_over() {
    (void)ask<bool>([](auto reply) { return Request{Request::HandOver{std::move(reply)}}; });
}

}  // namespace orlith::services
