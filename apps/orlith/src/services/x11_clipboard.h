#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orlith_core/channel.h"
#include "orlith_core/result.h"

namespace orlith::services {

// The X11 CLIPBOARD selection through a connection of its own, served by the
// thread "clipboard": as owner it answers other programs whenever they ask,
// also while the interface thread is busy. Every member is called from one
// thread and waits for the clipboard thread's answer.
class X11Clipboard {
public:
    // Connects to the display (none: $DISPLAY); the failure's text without one.
    static orlith_core::Result<std::unique_ptr<X11Clipboard>> open(const char* display_name = nullptr);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Takes the selection with the HTML document (when given) and the text.
    orlith_core::Result<void> set(std::optional<std::string> html, std::string text);
    // The clipboard's HTML (as UTF-8) or text; nothing when it holds none or
    // its owner does not answer within a second a step.
    std::optional<std::string> html();
    std::optional<std::string> text();
    // Hands the data to a clipboard manager so that it outlives the process;
    // waits at most a second.
    void hand_over();
    // How often another program has taken the clipboard from us; read without waiting.
    std::uint64_t times_taken() const;

    struct Server;
    struct Request;
    enum class Flavour;

private:
    X11Clipboard() = default;
    // Sends the request `make` builds around the reply channel; the reply,
    // none when the clipboard thread has ended.
    template <typename Reply>
    std::optional<Reply> ask(std::function<Request(orlith_core::Sender<Reply>)> make);

    std::unique_ptr<Server> server_;
};

}  // namespace orlith::services
