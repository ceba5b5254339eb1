#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include <unicode/uchar.h>

#include "orlith_core/utf8.h"

namespace orlith_core {

// The characters of a text's full lower-case mapping, one at a time. The only
// unconditional lower-case mapping to more than one character is U+0130
// (i, then U+0307). Invalid bytes read as U+FFFD.
class LowerCursor {
public:
    LowerCursor(std::string_view text, std::size_t pos) noexcept : text_(text), pos_(pos) {}

    bool done() const noexcept { return pending_ == 0 && pos_ >= text_.size(); }
    // The byte position in the text just past the characters mapped so far.
    std::size_t pos() const noexcept { return pos_; }
    // True while the last source character's mapping has characters left.
    bool pending() const noexcept { return pending_ != 0; }

    char32_t next() noexcept {
        if (pending_ != 0) return std::exchange(pending_, 0);
        const auto byte = static_cast<unsigned char>(text_[pos_]);
        if (byte < 0x80) {
            ++pos_;
            return static_cast<unsigned char>(utf8::ascii_lower(static_cast<char>(byte)));
        }
        const char32_t cp = utf8::decode(text_, pos_);
        if (cp == CAPITAL_I_WITH_DOT) {
            pending_ = COMBINING_DOT_ABOVE;
            return U'i';
        }
        return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
    }

private:
    static constexpr char32_t CAPITAL_I_WITH_DOT = 0x130;
    static constexpr char32_t COMBINING_DOT_ABOVE = 0x307;

    std::string_view text_;
    std::size_t pos_;
    char32_t pending_ = 0;
};

}  // namespace orlith_core
