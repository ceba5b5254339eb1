#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "orlith_xlsx/xml/el.h"
#include "orlith_xlsx/xml/source.h"

namespace orlith_xlsx::xml::testing {

// A tree as text: name(k="v" ...) "text" {children}.
inline std::string show(const El& el) {
    std::string out = el.name;
    if (!el.attrs.empty()) {
        out += '(';
        for (std::size_t i = 0; i < el.attrs.size(); ++i) {
            if (i > 0) out += ' ';
            out += el.attrs[i].name + "=\"" + el.attrs[i].value + '"';
        }
        out += ')';
    }
    if (!el.text.empty()) out += " \"" + el.text + '"';
    if (!el.children.empty()) {
        out += " {";
        for (std::size_t i = 0; i < el.children.size(); ++i) {
            if (i > 0) out += ", ";
            out += show(el.children[i]);
        }
        out += '}';
    }
    return out;
}

// Hands out the bytes at most `step` at a time, as an inflating reader might.
class ChunkSource : public Source {
public:
    ChunkSource(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}

    orlith_core::Result<std::size_t, IoError> read(std::span<char> buf) override {
        const std::size_t n = std::min({step_, buf.size(), bytes_.size() - pos_});
        std::memcpy(buf.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t step_;
    std::size_t pos_ = 0;
};

}  // namespace orlith_xlsx::xml::testing
