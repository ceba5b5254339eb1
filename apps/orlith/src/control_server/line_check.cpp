#include "control_server/line_check.h"

#include <algorithm>

#include "orlith_core/utf8.h"

namespace orlith::control_server {

namespace utf8 = orlith_core::utf8;

void LineCheck::take_complete(std::string_view text) {
    if (!utf8::valid(text)) {
        valid_ = false;
        return;
    }
    if (blank_) blank_ = utf8::trim_start(text).empty();
}

void LineCheck::feed(std::string_view piece) {
    if (!valid_ || piece.empty()) return;
    if (!carry_.empty()) {
        // A character is at most four bytes, so the carry needs at most three more.
        const std::size_t carried = carry_.size();
        carry_.append(piece.substr(0, std::min<std::size_t>(piece.size(), 4 - carried)));
        if (utf8::incomplete_tail(carry_) == carry_.size()) return;
        std::size_t end = 0;
        (void)utf8::decode(carry_, end);
        // An invalid sequence decodes as its one lead byte, which the check refuses.
        take_complete(std::string_view(carry_).substr(0, end));
        if (!valid_) return;
        piece.remove_prefix(end - carried);
        carry_.clear();
    }
    const std::size_t tail = utf8::incomplete_tail(piece);
    take_complete(piece.substr(0, piece.size() - tail));
    carry_.assign(piece.substr(piece.size() - tail));
}

}  // namespace orlith::control_server
