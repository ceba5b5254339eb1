/*
 * Decodes the raw bytes of names, text and attribute values, appending the result to a string the
 * caller owns. The appending functions differ in how they meet bad input: text is refused with the
 * offset of the first bad byte, names get replacement characters, and an attribute value that
 * cannot be decoded falls back to its raw form. Each first runs over the leading plain ASCII and,
 * when that is the whole input, copies it in one append; the slower checks start only past that
 * point.
 */
#include "orlith_xlsx/xml/raw_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "orlith_core/utf8.h"

namespace orlith_xlsx::xml {
namespace {

constexpr std::string_view REPLACEMENT_UTF8 = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at s[i]; 0 when there is none, with `bad` set
// to the length of the maximal invalid subpart that starts there.
std::size_t sequence_at(std::string_view s, std::size_t i, std::size_t& bad) noexcept {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    // These bounds hold for the second byte alone. The lead bytes that narrow them rule out
    // overlong forms (E0 80 80), surrogates (ED A0 80) and code points above 10FFFF (F4 90 80 80).
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c == 0xE0) {
        len = 3, lo = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
        len = 3;
    } else if (c == 0xED) {
        len = 3, hi = 0x9F;
    } else if (c == 0xF0) {
        len = 4, lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        len = 4;
    } else if (c == 0xF4) {
        len = 4, hi = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) {
            bad = k;
            return 0;
        }
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < lo || b > hi) {
            // The offending byte is not counted, as it may start a sequence of its own: in E2 82
            // 41 the bad part is 2 bytes long and the 41 is read again as "A".
            bad = k;
            return 0;
        }
        lo = 0x80, hi = 0xBF;
    }
    return len;
}


// The length of the leading ASCII run: names and values are short, so a plain loop.
std::size_t ascii_prefix(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

bool is_hex(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::size_t> first_invalid_utf8(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size()) {
        // Eight ASCII bytes at a time: most part text is ASCII.
        if (s.size() - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // A byte outside ASCII has its top bit set, so one test clears all eight whatever the
            // byte order of the machine.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        std::size_t bad = 0;
        const std::size_t len = sequence_at(s, i, bad);
        if (len == 0) return i;
        i += len;
    }
    return std::nullopt;
}

void append_lossy(std::string_view raw, std::string& out) {
    std::size_t i = ascii_prefix(raw);
    if (i == raw.size()) {
        out.append(raw);
        return;
    }
    std::size_t run = 0;  // start of the valid run not yet appended
    while (i < raw.size()) {
        std::size_t bad = 0;
        const std::size_t len = sequence_at(raw, i, bad);
        if (len != 0) {
            i += len;
            continue;
        }
        out.append(raw, run, i - run);
        out.append(REPLACEMENT_UTF8);
        // The sequence check sets bad to at least 1 whenever it returns 0, so the loop moves on.
        i += bad;
        run = i;
    }
    out.append(raw, run, raw.size() - run);
}

std::optional<std::size_t> append_text(std::string_view raw, std::string& out) {
    // Most text is a short ASCII run without CR: one loop settles it.
    std::size_t plain = 0;
    while (plain < raw.size() && static_cast<unsigned char>(raw[plain]) < 0x80 && raw[plain] != '\r') ++plain;
    if (plain == raw.size()) {
        out.append(raw);
        return std::nullopt;
    }
    // Checked before anything is appended, so a refusal leaves out untouched. The offset found is
    // relative to the substring, hence the added plain.
    if (const auto bad = first_invalid_utf8(raw.substr(plain))) return plain + *bad;
    std::size_t from = 0;
    while (from < raw.size()) {
        const void* found = std::memchr(raw.data() + from, '\r', raw.size() - from);
        if (found == nullptr) break;
        const std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(found) - raw.data());
        out.append(raw, from, cr - from);
        out.push_back('\n');
        from = cr + 1;
        // CR LF and a lone CR both become one LF: "a\r\nb\rc" gives "a\nb\nc".
        if (from < raw.size() && raw[from] == '\n') ++from;
    }
    out.append(raw, from, raw.size() - from);
    return std::nullopt;
}

std::optional<char32_t> reference_char(std::string_view name) noexcept {
    if (name == "lt") return U'<';
    if (name == "gt") return U'>';
    if (name == "amp") return U'&';
    if (name == "quot") return U'"';
    if (name == "apos") return U'\'';
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    std::string_view digits = name.substr(1);
    int base = 10;
    // The size check above guarantees a character here. Only a lower-case "x" marks hexadecimal:
    // "#x41" gives 65, while "#X41" fails the digit test.
    if (digits[0] == 'x') {
        digits.remove_prefix(1);
        base = 16;
    }
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        if (base == 16 ? !is_hex(c) : !is_digit(c)) return std::nullopt;
    }
    std::uint32_t code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
    // A number too large for 32 bits ends here; the range test below sees only values that fit.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Zero, surrogates and values past the last code point are not characters that can be encoded.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(code);
}

bool append_attr_value(std::string_view raw, std::string& out) {
    const std::size_t start = out.size();
    // Takes back whatever was decoded so far and appends the whole raw value instead, so a value
    // is never half decoded: "a&lt;b&c" stays exactly as written, because its second "&" has no
    // ";".
    const auto give_up = [&] {
        out.resize(start);
        append_lossy(raw, out);
        return false;
    };
    std::size_t plain = 0;  // the leading run of ASCII that needs no decoding
    while (plain < raw.size()) {
        const auto b = static_cast<unsigned char>(raw[plain]);
        if (b >= 0x80 || b == '&' || b == '\t' || b == '\n' || b == '\r') break;
        ++plain;
    }
    if (plain == raw.size()) {
        out.append(raw);
        return true;
    }
    if (first_invalid_utf8(raw.substr(plain))) return give_up();
    out.append(raw, 0, plain);
    for (std::size_t i = plain; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\t' || c == '\n') {
            // Literal white space becomes a space, but a line feed written as "&#10;" is decoded
            // below and kept.
            out.push_back(' ');
        } else if (c == '\r') {
            out.push_back(' ');
            // A CR LF pair counts as one line break and gives one space, not two.
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else if (c == '&') {
            const std::size_t semi = raw.find(';', i + 1);
            if (semi == std::string_view::npos) return give_up();
            const auto ch = reference_char(raw.substr(i + 1, semi - i - 1));
            if (!ch) return give_up();
            orlith_core::utf8::encode(*ch, out);
            // Leaves i on the ";", which the loop's own increment then steps over.
            i = semi;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

}  // namespace orlith_xlsx::xml
