#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlith_xlsx::xml {

enum class Encoding { Utf8, Utf16Le, Utf16Be };

struct Detected {
    Encoding encoding = Encoding::Utf8;
    std::size_t mark = 0;  // bytes of the byte-order mark to drop
};

// The encoding of a part from its first min(4, size) bytes.
Detected detect_encoding(std::string_view first) noexcept;

// UTF-16 to UTF-8, fed in pieces of any size: a unit or a surrogate pair split between
// pieces is carried over. Lone surrogates become U+FFFD; an odd last byte is ignored.
// A strict decoder also remembers that it met a lone surrogate, for formats that refuse one.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool big_endian, bool strict = false) : big_endian_(big_endian), strict_(strict) {}
    void feed(std::string_view bytes, std::string& out);
    void finish(std::string& out);
    // A strict decoder met a lone surrogate.
    bool failed() const noexcept { return failed_; }

private:
    void unit(char16_t u, std::string& out);

    void lone(std::string& out);

    bool big_endian_;
    bool strict_;
    bool failed_ = false;
    bool has_byte_ = false;
    unsigned char byte_ = 0;
    char16_t high_ = 0;  // a high surrogate waiting for its low half
};

}  // namespace orlith_xlsx::xml
