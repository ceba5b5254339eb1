/*
 * Parses JSON text by pulling: the caller asks for the next kind with peek, then calls the
 * matching read, and pos_ moves forward through the text. Containers are read by a begin call and
 * then next_key or next_element until it returns false; depth_ and first_ track the nesting and
 * whether a comma is due. Strings come back as views into the text, or into scratch_ when they
 * hold escapes. Errors are thrown as ReadError with a byte offset, which read_text turns into a
 * message with line and column.
 */
#include "orlith_core/json/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "orlith_core/swar.h"
#include "orlith_core/utf8.h"

namespace orlith_core::json {
namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The largest integer, and the largest power of ten, that a double holds exactly.
constexpr std::uint64_t MAX_EXACT = std::uint64_t{1} << 53;
// Powers of ten up to 10^22 are exact in a double, and 10^23 is not, so the table must not grow.
constexpr std::int64_t MAX_EXACT_POW10 = 22;
constexpr double POW10[MAX_EXACT_POW10 + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The end of the run from `pos` of bytes a string holds as they are: no quote,
// backslash, control character or byte of a multi-byte sequence.
std::size_t plain_run_end(std::string_view text, std::size_t pos) {
    const std::size_t n = text.size();
    // Written as n - pos so the check cannot overflow; it holds because pos never passes n. Each
    // round tests eight bytes at once and stops at the first flagged one.
    while (n - pos >= 8) {
        const std::uint64_t word = swar::load(text.data() + pos);
        const std::uint64_t stops = swar::equal(word, '"') | swar::equal(word, '\\') | swar::below(word, 0x20) |
                                    swar::non_ascii(word);
        if (stops != 0) return pos + swar::first(stops);
        pos += 8;
    }
    while (pos < n) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++pos;
    }
    return pos;
}

// Returns the end of a run of spaces. XOR with a word of spaces turns each space into a zero byte,
// so the first nonzero byte is the first one that isn't a space. The low word must be tested
// before the high one to find the earliest.
std::size_t blank_run_end(const char* text, std::size_t pos, std::size_t n) {
    constexpr std::uint64_t BLANKS = swar::repeat(' ');
    while (n - pos >= 16) {
        const std::uint64_t low = swar::load(text + pos) ^ BLANKS;
        const std::uint64_t high = swar::load(text + pos + 8) ^ BLANKS;
        if (low != 0) return pos + swar::first(low);
        if (high != 0) return pos + 8 + swar::first(high);
        pos += 16;
    }
    while (pos < n && text[pos] == ' ') ++pos;
    return pos;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// With include_peeked the offset also covers the byte at pos_, which was looked at but not
// consumed. At the end of the text there is no such byte, so the offset is capped at the size.
ReadError Reader::error(std::string message, bool include_peeked) const {
    return ReadError{std::move(message), include_peeked ? std::min(pos_ + 1, text_.size()) : pos_};
}

Reader::Reader(std::string_view text, Progress progress)
    : text_(text), progress_(std::move(progress)) {
    if (progress_.passed) report_at_ = progress_.step;
}

void Reader::report_progress_now() {
    progress_.passed(pos_);
    const std::size_t step = std::max<std::size_t>(progress_.step, 1);
    // Comparing with the bytes that are left avoids overflow in pos_ + step. With a step of 100
    // and 40 bytes left, the next mark goes to the largest size_t, out of reach of any position.
    report_at_ = step > text_.size() - pos_ ? std::numeric_limits<std::size_t>::max() : pos_ + step;
}

// Moves pos_ to the next byte that isn't whitespace and returns it without consuming it, or -1 at
// the end. The cast to unsigned char keeps a 0xFF byte from looking like that -1.
int Reader::skip_ws_run() {
    // Every line's indentation passes here: runs of blanks go sixteen bytes a
    // step, and the position stays in a register.
    const char* const text = text_.data();
    const std::size_t n = text_.size();
    std::size_t pos = pos_;
    while (pos < n) {
        const char c = text[pos];
        if (c == ' ') {
            pos = blank_run_end(text, pos, n);
        } else if (c == '\n' || c == '\t' || c == '\r') {
            ++pos;
        } else {
            pos_ = pos;
            return static_cast<unsigned char>(c);
        }
    }
    pos_ = pos;
    return -1;
}

// next_key leaves the colon unread and sets a flag; peek takes it here before the value. The flag
// is cleared first, so the colon is eaten once however often peek is called.
void Reader::eat_colon_if_pending() {
    if (!colon_pending_) return;
    colon_pending_ = false;
    const int c = skip_ws();
    if (c == ':') {
        ++pos_;
        return;
    }
    fail_peek(c < 0 ? "EOF while parsing an object" : "expected `:`");
}

// Consumes a pending colon and whitespace but no byte of the value, so calling it twice is
// harmless. It judges by the first byte alone: text starting with t counts as Bool until boolean
// checks the other letters. The value reads start at pos_ without skipping anything, so they rely
// on peek having placed it.
Kind Reader::peek() {
    eat_colon_if_pending();
    const int c = skip_ws();
    switch (c) {
        case -1: return Kind::End;
        case '{': return Kind::Object;
        case '[': return Kind::Array;
        case '"': return Kind::String;
        case 't': case 'f': return Kind::Bool;
        case 'n': return Kind::Null;
        default: return c == '-' || is_digit(c) ? Kind::Number : Kind::Invalid;
    }
}

// Takes the opening bracket without checking it, so the caller must have peeked. The depth is
// tested before it grows, which keeps depth_, the index into first_, at MAX_DEPTH or below.
void Reader::enter() {
    report_progress();
    if (depth_ >= MAX_DEPTH) fail_peek("recursion limit exceeded");
    ++depth_;
    first_[depth_] = true;
    ++pos_;
}

void Reader::begin_object() { enter(); }
void Reader::begin_array() { enter(); }

// Takes the comma between members and stops on the key's opening quote, or takes the closing
// brace, leaves the level and returns false.
bool Reader::at_next_key() {
    int c = skip_ws();
    if (c == '}') {
        ++pos_;
        --depth_;
        return false;
    }
    // A comma counts only after a member. In {, the first_ branch below is taken instead, and the
    // quote check at the end then rejects the comma.
    if (c == ',' && !first_[depth_]) {
        ++pos_;
        c = skip_ws();
        if (c == '}') fail_peek("trailing comma");
    } else if (c < 0) {
        fail_peek("EOF while parsing an object");
    } else if (first_[depth_]) {
        first_[depth_] = false;
    } else {
        fail_peek("expected `,` or `}`");
    }
    if (c != '"') fail_peek(c < 0 ? "EOF while parsing a value" : "key must be a string");
    return true;
}

// A key with escapes lies in scratch_, so the view holds only until the next escaped string is
// kept. Callers must compare or copy it before reading the value.
bool Reader::next_key(std::string_view& key) {
    if (!at_next_key()) return false;
    key = parse_string(true);
    colon_pending_ = true;
    return true;
}

// Reads a key such as "12" as a number without building a string. No whitespace is skipped inside
// the quotes, so a space before or after the digits is an error.
bool Reader::next_number_key(std::uint64_t max, std::string_view type, std::uint64_t& key) {
    if (!at_next_key()) return false;
    ++pos_;
    const int first = pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
    if (first != '-' && !is_digit(first)) fail("invalid value: expected key to be a number in quotes");
    key = check_uint(parse_number(), max, type);
    if (pos_ >= text_.size() || text_[pos_] != '"') fail_peek("expected `\"`");
    ++pos_;
    colon_pending_ = true;
    return true;
}

// Doesn't check that a value starts here. For [, it returns true with pos_ on the comma, and the
// peek for the element then gives Invalid.
bool Reader::next_element() {
    int c = skip_ws();
    if (c == ']') {
        ++pos_;
        --depth_;
        return false;
    }
    if (c == ',' && !first_[depth_]) {
        ++pos_;
        c = skip_ws();
        if (c == ']') fail_peek("trailing comma");
        if (c < 0) fail_peek("EOF while parsing a value");
    } else if (c < 0) {
        fail_peek("EOF while parsing a list");
    } else if (first_[depth_]) {
        first_[depth_] = false;
    } else {
        fail_peek("expected `,` or `]`");
    }
    return true;
}

// Closes an array whose expected elements have all been read. One more element is an error, and so
// is a comma before the bracket.
void Reader::end_exact_array() {
    int c = skip_ws();
    if (c == ']') {
        ++pos_;
        --depth_;
        return;
    }
    if (c == ',') {
        ++pos_;
        c = skip_ws();
        if (c == ']') fail_peek("trailing comma");
    } else if (c < 0) {
        fail_peek("EOF while parsing a list");
    }
    fail_peek("trailing characters");
}

std::string_view Reader::string() { return parse_string(true); }

// With keep false the string is checked just as strictly but nothing is stored and the result is
// empty. For a\nb, the run a is copied to scratch_ at the backslash, parse_escape adds the
// newline, and b follows at the closing quote. Without an escape nothing is copied.
std::string_view Reader::parse_string(bool keep) {
    ++pos_;  // the opening quote
    std::size_t start = pos_;
    bool copied = false;
    const std::size_t n = text_.size();
    for (;;) {
        pos_ = plain_run_end(text_, pos_);
        if (pos_ == n) fail("EOF while parsing a string");
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            std::string_view result;
            if (!keep) {
            } else if (!copied) {
                result = text_.substr(start, pos_ - start);
            } else {
                scratch_.append(text_.substr(start, pos_ - start));
                result = scratch_;
            }
            ++pos_;
            return result;
        }
        if (c == '\\') {
            if (keep) {
                // Cleared at the first escape only, since a plain string doesn't use scratch_ and
                // leaves an earlier result there intact.
                if (!copied) scratch_.clear();
                copied = true;
                scratch_.append(text_.substr(start, pos_ - start));
            }
            ++pos_;
            parse_escape(keep);
            start = pos_;
        } else if (c < 0x20) {
            ++pos_;
            fail("control character (\\u0000-\\u001F) found while parsing a string");
        } else {
            const std::size_t at = pos_;
            // A U+FFFD that really stands in the text takes three bytes, so a replacement that
            // moved pos_ by just one marks a malformed sequence.
            if (utf8::decode(text_, pos_) == utf8::REPLACEMENT && pos_ - at == 1)
                fail("invalid unicode code point");
        }
    }
}

// Starts just after the backslash. The escape is checked in full even when keep is false.
void Reader::parse_escape(bool keep) {
    const auto hex4 = [&]() -> unsigned {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos_ >= text_.size()) fail("EOF while parsing a string");
            const int h = hex_value(text_[pos_++]);
            if (h < 0) fail("invalid escape");
            v = v * 16 + static_cast<unsigned>(h);
        }
        return v;
    };
    if (pos_ >= text_.size()) fail("EOF while parsing a string");
    const char e = text_[pos_++];
    char plain;
    switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            char32_t cp = hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone leading surrogate in hex escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (pos_ + 2 > text_.size()) {
                    pos_ = text_.size();
                    fail("EOF while parsing a string");
                }
                if (text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
                    pos_ += 1;
                    fail("unexpected end of hex escape");
                }
                pos_ += 2;
                const char32_t low = hex4();
                if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape");
                // Each half of the pair carries ten bits. For D83D and DE00 this is 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            if (keep) utf8::encode(cp, scratch_);
            return;
        }
        default: fail("invalid escape");
    }
    if (keep) scratch_.push_back(plain);
}

// Steps over the first letter, which peek has already seen, and matches the others. It doesn't
// look at what follows the word: in truex the x is left for the next structural call to reject.
void Reader::parse_ident(std::string_view rest) {
    ++pos_;
    for (const char expected : rest) {
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        if (text_[pos_++] != expected) fail("expected ident");
    }
}

bool Reader::boolean() {
    const bool value = text_[pos_] == 't';
    parse_ident(value ? "rue" : "alse");
    return value;
}

void Reader::null() { parse_ident("ull"); }

// Scans the number once, checking the grammar and collecting its parts, then picks the narrowest
// form: unsigned, negative integer or double. A point or an exponent makes it a Float even when
// the value is whole, so 1.0 and 1e2 are not integers.
Number Reader::parse_number() {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    const auto at = [&](std::size_t i) { return i < n ? static_cast<unsigned char>(text_[i]) : -1; };
    // Called after the sign, the point and the exponent mark, so that -, 1. and 1e are refused.
    const auto need_digit = [&] {
        const int c = at(pos_);
        if (c < 0) fail_peek("EOF while parsing a value");
        if (!is_digit(c)) fail_peek("invalid number");
    };
    bool negative = false;
    if (at(pos_) == '-') {
        negative = true;
        ++pos_;
    }
    need_digit();
    std::uint64_t integer = 0;
    bool overflow = false;
    std::int64_t int_digits = 0;  // significant digits before the point
    // A leading zero must stand alone: 01 is an error. int_digits stays 0 here, which lets
    // all_zero below start out true.
    if (text_[pos_] == '0') {
        ++pos_;
        if (is_digit(at(pos_))) fail_peek("invalid number");
    } else {
        while (is_digit(at(pos_))) {
            const unsigned d = static_cast<unsigned>(text_[pos_] - '0');
            // On overflow the integer is useless, but scanning goes on and the number is read as a
            // double from its text: 18446744073709551616 becomes a Float.
            if (__builtin_mul_overflow(integer, 10u, &integer) || __builtin_add_overflow(integer, d, &integer))
                overflow = true;
            ++int_digits;
            ++pos_;
        }
    }
    bool is_float = overflow;
    std::int64_t leading_frac_zeros = 0;
    bool all_zero = int_digits == 0;
    // Every digit as one integer while it stays below 2^53, for the exact path below.
    std::uint64_t digits = integer;
    bool digits_exact = !overflow && integer <= MAX_EXACT;
    std::int64_t frac_digits = 0;
    if (at(pos_) == '.') {
        is_float = true;
        ++pos_;
        need_digit();
        while (is_digit(at(pos_))) {
            const unsigned d = static_cast<unsigned>(text_[pos_] - '0');
            if (all_zero && d == 0)
                ++leading_frac_zeros;
            else
                all_zero = false;
            if (digits_exact) {
                // Cannot overflow, since digits is at most 2^53 before the step. Once it passes
                // that limit it stops being updated and digits_exact keeps it from being used.
                digits = digits * 10 + d;
                digits_exact = digits <= MAX_EXACT;
                ++frac_digits;
            }
            ++pos_;
        }
    }
    std::int64_t exponent = 0;
    if (at(pos_) == 'e' || at(pos_) == 'E') {
        is_float = true;
        ++pos_;
        bool exp_negative = false;
        if (at(pos_) == '+' || at(pos_) == '-') exp_negative = text_[pos_++] == '-';
        need_digit();
        while (is_digit(at(pos_))) {
            // Growth stops at 100000 or above, so the value tops out at 999999 and cannot
            // overflow. The other digits are still consumed.
            if (exponent < 100000) exponent = exponent * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (exp_negative) exponent = -exponent;
    }

    Number result{Number::Float};
    if (!is_float) {
        if (!negative) {
            result.type = Number::PosInt;
            result.u = integer;
            return result;
        }
        // -0 is left out because an integer cannot hold its sign; it falls through and becomes
        // -0.0. A magnitude of 2^63 still fits, and anything beyond it becomes a double.
        if (integer != 0 && integer <= (std::uint64_t{1} << 63)) {
            result.type = Number::NegInt;
            result.i = static_cast<std::int64_t>(0 - integer);
            return result;
        }
    }
    // Digits and a power of ten that are both exact doubles: one correctly rounded
    // operation gives the nearest double, as from_chars would.
    const std::int64_t scale = exponent - frac_digits;
    // 12.5 has digits 125 and scale -1, giving 125 / 10; 1.5e3 has digits 15 and scale 2, giving
    // 15 * 100. Negative scales divide because 0.1 and its powers are not exact.
    if (digits_exact && scale >= -MAX_EXACT_POW10 && scale <= MAX_EXACT_POW10) {
        const double d = static_cast<double>(digits);
        result.f = scale < 0 ? d / POW10[-scale] : d * POW10[scale];
        if (negative) result.f = -result.f;
        return result;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    const auto res = std::from_chars(first, last, result.f);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small alike, so the decimal position of the leading
        // digit decides. 123e400 gives 2 + 400 and fails; 0.001e-400 gives -3 - 400 and becomes
        // zero with its sign kept.
        const std::int64_t order = (int_digits > 0 ? int_digits - 1 : -(leading_frac_zeros + 1)) + exponent;
        if (order > 0) fail("number out of range");
        result.f = negative ? -0.0 : 0.0;
    }
    return result;
}

Number Reader::number() { return parse_number(); }

// Accepts a bare string, or an object whose first key is the tag. In the second form the object
// stays open with its colon pending, so the caller must read the payload and then call end_enum;
// after a bare tag it must not.
Source::Tag Reader::begin_enum() {
    const Kind kind = peek();
    if (kind == Kind::String) return {parse_string(true), true};
    if (kind == Kind::Object) {
        enter();
        const int c = skip_ws();
        if (c == '"') {
            const std::string_view name = parse_string(true);
            colon_pending_ = true;
            return {name, false};
        }
        if (c < 0) fail_peek("EOF while parsing a value");
        fail_peek(c == '}' ? "expected value" : "key must be a string");
    }
    fail_peek(kind == Kind::End ? "EOF while parsing a value" : "expected value");
}

// Only the closing brace will do: a second key after the payload is an error.
void Reader::end_enum() {
    const int c = skip_ws();
    if (c == '}') {
        ++pos_;
        --depth_;
        return;
    }
    fail(c < 0 ? "EOF while parsing an object" : "expected value");
}

// Passes over one value with the same syntax checks and depth limit as a real read, so a skipped
// value must still be valid JSON.
void Reader::skip() {
    std::string_view key;
    switch (peek()) {
        case Kind::Object:
            enter();
            while (next_key(key)) skip();
            return;
        case Kind::Array:
            enter();
            while (next_element()) skip();
            return;
        case Kind::String: parse_string(false); return;
        case Kind::Number: parse_number(); return;
        case Kind::Bool: boolean(); return;
        case Kind::Null: null(); return;
        case Kind::End: fail_peek("EOF while parsing a value");
        case Kind::Invalid: fail_peek("expected value");
    }
}

// peek runs first so that begin lies on the value itself, past the colon and whitespace. The depth
// is noted before skipping, so a replay counts nesting from the same level.
Captured Reader::capture() {
    peek();
    Captured c;
    c.begin = pos_;
    c.depth = depth_;
    skip();
    c.end = pos_;
    return c;
}

// The new reader gets the whole text, not a slice, and the depth of the captured value. It holds a
// view, so the text must outlive it.
std::unique_ptr<Source> Reader::replay(const Captured& captured) const {
    return std::unique_ptr<Source>(new Reader(text_, captured.begin, captured.depth));
}

void Reader::finish() {
    if (skip_ws() >= 0) fail_peek("trailing characters");
}

// Runs body, which must consume the whole document, since finish refuses anything but whitespace
// after it. Only ReadError becomes a failed result; other exceptions pass through.
Result<void> read_text(std::string_view text, const std::function<void(Source&)>& body,
                       const Progress& progress) {
    try {
        Reader reader(text, progress);
        body(reader);
        reader.finish();
        return {};
    } catch (const ReadError& e) {
        const std::size_t offset = std::min(e.offset.value_or(0), text.size());
        const std::string_view before = text.substr(0, offset);
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        const std::size_t last_nl = before.rfind('\n');
        const std::size_t column = last_nl == std::string_view::npos ? offset : offset - last_nl - 1;
        return fail(e.message + " at line " + std::to_string(line) + " column " + std::to_string(column));
    }
}

}  // namespace orlith_core::json
