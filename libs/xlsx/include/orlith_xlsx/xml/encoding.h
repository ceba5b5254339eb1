#pragma once

#include <string>
#include <string_view>

namespace orlith_xlsx::xml {

// The UTF-8 text of a part: a view of the caller's bytes, or of a copy converted from UTF-16.
class Utf8Text {
public:
    explicit Utf8Text(std::string_view original) : original_(original) {}
    explicit Utf8Text(std::string converted) : converted_(std::move(converted)), is_converted_(true) {}

    std::string_view view() const noexcept { return is_converted_ ? std::string_view(converted_) : original_; }

private:
    std::string_view original_;
    std::string converted_;
    bool is_converted_ = false;
};

// The bytes without a UTF-8 byte-order mark, or converted when a mark or the zero
// bytes of the first characters show UTF-16. The declared encoding is never read.
Utf8Text to_utf8(std::string_view bytes);

}  // namespace orlith_xlsx::xml
