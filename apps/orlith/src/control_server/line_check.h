#pragma once

#include <string>
#include <string_view>

namespace orlith::control_server {

// Checks a line that arrives in pieces, split anywhere, even inside a
// character: whether it is valid UTF-8 and whether it holds only white space.
// Every byte passes through, also those of a line too long to keep.
class LineCheck {
public:
    void feed(std::string_view piece);
    // After the line's last piece: a character cut short at the end is invalid.
    bool valid() const noexcept { return valid_ && carry_.empty(); }
    bool blank() const noexcept { return blank_; }

private:
    void take_complete(std::string_view text);

    std::string carry_;  // the start of a character whose rest has not come yet
    bool valid_ = true;
    bool blank_ = true;
};

}  // namespace orlith::control_server
