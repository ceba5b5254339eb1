#pragma once

#include <memory>
#include <optional>
#include <string>

struct GLFWwindow;

namespace orlith::host {

// The characters of the window's key presses as the keyboard was mapped when
// each key went down. Programs that type characters the layout lacks
// (xdotool, VNC servers, on-screen keyboards) bind a spare key to each
// character and unbind it right after the press; the toolkit reads the mapping
// only when the frame lets it take the press, by when the key may be bound to
// the next character or to none. A thread on a connection of its own reads
// each press as it arrives.
class KeyCharacters {
public:
    // Watches the window's presses; none when the window is not on an X server.
    static std::unique_ptr<KeyCharacters> watch(GLFWwindow* window);
    ~KeyCharacters();
    KeyCharacters(const KeyCharacters&) = delete;
    KeyCharacters& operator=(const KeyCharacters&) = delete;

    // Called for each press the toolkit reports, in order: the characters of
    // the press when its key had been rebound on its own before it (empty
    // when it types none); none for the layout's keys, whose characters the
    // toolkit reads right, an input method's composing included.
    std::optional<std::string> next_press(int keycode);

    struct Watch;

private:
    explicit KeyCharacters(std::unique_ptr<Watch> watch);
    std::unique_ptr<Watch> watch_;
};

}  // namespace orlith::host
