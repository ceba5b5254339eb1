/*
 * Splits XML text into events whose name and body are views into the current text, which is either
 * given whole or buffered from a source. A scan yields a complete token, fails, or asks for more
 * bytes; in the last case nothing has been consumed, so the buffer is refilled and the same token
 * is scanned again from its start. An event must therefore be used before the next call, which may
 * move the buffer. The first error is kept and returned again by later calls. A tag's attributes
 * are not split by the scan; they are walked separately, on request.
 */
#include "orlith_xlsx/xml/tokenizer.h"

#include <algorithm>
#include <cstring>

#include "orlith_core/utf8.h"
#include "tag_scan.h"
#include "utf16.h"

namespace orlith_xlsx::xml {

using orlith_core::Result;

namespace {

// Bytes asked of a source at a time.
constexpr std::size_t CHUNK = 64 * 1024;

bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_name_char(char c) noexcept {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as name characters without being decoded, so names outside ASCII
    // pass.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == ':' ||
           b == '-' || b == '.' || b >= 0x80;
}

std::size_t find_char(std::string_view s, std::size_t from, char c) noexcept {
    if (from >= s.size()) return std::string_view::npos;
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
}

// The length of the leading run of s that holds no white space.
std::size_t name_length(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && !is_space(s[i])) ++i;
    return i;
}

std::string_view trim_spaces_front(std::string_view s) noexcept {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    return s;
}

// True when more bytes could still make `rest` begin with `prefix`.
bool may_become(std::string_view rest, std::string_view prefix) noexcept {
    // For example "<!D" may become "<!DOCTYPE". A rest as long as the prefix gives false, since
    // its match is already decided.
    return rest.size() < prefix.size() && orlith_core::utf8::eq_ignore_ascii_case(rest, prefix.substr(0, rest.size()));
}

}  // namespace

// Pulls bytes from the source, finds the encoding from the first of them and hands
// on UTF-8 text.
class Tokenizer::Input {
public:
    explicit Input(Source& source) : source_(source) {}

    // Appends up to about `want` bytes of text; appends nothing only at the end.
    Result<std::size_t, IoError> pull(std::string& out, std::size_t want) {
        const std::size_t start = out.size();
        if (!detected_) {
            // A source may give a single byte per read, while the encoding is judged from the
            // first four; only a shorter input is judged on less.
            while (raw_.size() < 4 && !done_) {
                if (auto read = read_raw(raw_, want); !read) return read.error();
            }
            const Detected found = detect_encoding(std::string_view(raw_).substr(0, 4));
            detected_ = true;
            const std::string_view rest = std::string_view(raw_).substr(found.mark);
            if (found.encoding == Encoding::Utf8) {
                out.append(rest);
            } else {
                // The decoder lives as long as the input, so a character split between two reads
                // can be completed by the next one. Its presence also tells later pulls that the
                // bytes are UTF-16.
                utf16_.emplace(found.encoding == Encoding::Utf16Be);
                feed(rest, out);
            }
            raw_.clear();
        }
        // One read may decode to no text at all, such as half a UTF-16 unit. Reading on keeps a
        // result of 0 for the true end, which is how refill understands it.
        while (out.size() == start && !done_) {
            if (!utf16_) {
                if (auto read = read_raw(out, want); !read) return read.error();
            } else {
                raw_.clear();
                if (auto read = read_raw(raw_, want); !read) return read.error();
                feed(raw_, out);
            }
        }
        return out.size() - start;
    }

private:
    void feed(std::string_view bytes, std::string& out) {
        utf16_->feed(bytes, out);
        // The decoder is finished only once the source has run dry, since until then an incomplete
        // unit may still be continued.
        if (done_) utf16_->finish(out);
    }

    // Reads through a scratch buffer so that a source giving few bytes at a time does
    // not make `into` grow and shrink by a whole chunk.
    Result<std::size_t, IoError> read_raw(std::string& into, std::size_t want) {
        if (scratch_.size() < want) scratch_.resize(want);
        auto read = source_.read(std::span<char>(scratch_.data(), want));
        if (!read) return read.error();
        const std::size_t got = std::min(read.value(), want);
        into.append(scratch_.data(), got);
        // A read of no bytes is the only sign of the end; a short read is not.
        if (got == 0) done_ = true;
        return got;
    }

    Source& source_;
    bool detected_ = false;
    bool done_ = false;
    std::optional<Utf16Decoder> utf16_;
    std::string raw_;
    std::vector<char> scratch_;
};

// Steps to the next attribute and returns false only at the end of the list. A piece that is not a
// key with a quoted value is reported as malformed rather than ending the walk, so callers must
// test that flag before using key and value. Each path moves pos_ forward, so the walk ends on any
// input.
bool RawAttrs::next(RawAttr& out) noexcept {
    const std::string_view s = list_;
    while (pos_ < s.size() && is_space(s[pos_])) ++pos_;
    if (pos_ >= s.size()) return false;
    out = RawAttr{};
    const char first = s[pos_];
    if (first == '"' || first == '\'') {
        // A quoted run with no key: skip it whole.
        const std::size_t close = s.find(first, pos_ + 1);
        pos_ = close == std::string_view::npos ? s.size() : close + 1;
        out.malformed = true;
        return true;
    }
    const std::size_t key_start = pos_;
    while (pos_ < s.size() && !is_space(s[pos_]) && s[pos_] != '=' && s[pos_] != '"' && s[pos_] != '\'') ++pos_;
    out.key = s.substr(key_start, pos_ - key_start);
    std::size_t i = pos_;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') {
        // Here pos_ still stands right after the key: in a b="1" the first call reports "a" as
        // malformed and the second gives b with value 1.
        out.malformed = true;  // a key alone; what follows is read as the next attribute
        return true;
    }
    ++i;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
        // In a=1 b="2" this passes over the 1, and b is read normally next time.
        out.malformed = true;  // an unquoted value: skip it
        while (i < s.size() && !is_space(s[i])) ++i;
        pos_ = i;
        return true;
    }
    const std::size_t close = s.find(s[i], i + 1);
    if (close == std::string_view::npos) {
        out.malformed = true;
        pos_ = s.size();
        return true;
    }
    out.value = s.substr(i + 1, close - i - 1);
    // A value with nothing before its "=" is skipped like other malformed pieces.
    out.malformed = out.key.empty();
    pos_ = close + 1;
    return true;
}

Tokenizer::Tokenizer(std::string_view text, TokenizerOptions options) : text_(text), options_(options) {}

// Starts with no text and at_end_ false, so the first scan asks for more and the source is first
// read on the first call to next.
Tokenizer::Tokenizer(Source& source, TokenizerOptions options)
    : at_end_(false), input_(std::make_unique<Input>(source)), options_(options) {}

// Defined here because the owned Input is complete only in this file, and deleting it needs the
// complete type.
Tokenizer::~Tokenizer() = default;

Result<void, IoError> Tokenizer::next(Event& ev) {
    if (error_) return *error_;
    for (;;) {
        const Scan scanned = scan(ev);
        if (scanned == Scan::Ok) return {};
        if (scanned == Scan::Error) return *error_;
        // The scan left pos_ at the start of the unfinished token, so after the refill it simply
        // begins that token again.
        if (auto filled = refill(); !filled) {
            error_ = filled.error();
            return *error_;
        }
    }
}

// Call it right after a Start event: depth 1 stands for that element. Returns the offset just past
// its end tag, or the offset of the end of the text if that comes first. Empty elements open and
// close at once and leave the depth alone.
Result<std::uint64_t, IoError> Tokenizer::skip_element() {
    std::size_t depth = 1;
    Event ev;
    for (;;) {
        if (auto read = next(ev); !read) return read.error();
        switch (ev.kind) {
            case EventKind::Start: ++depth; break;
            case EventKind::End:
                if (--depth == 0) return ev.end;
                break;
            case EventKind::Eof: return ev.end;
            default: break;
        }
    }
}

// Drops the consumed bytes and adds their number to base_, so that base_ plus a position stays an
// offset into the whole decoded text: with base_ 0 and pos_ 100, the byte at 100 moves to 0 and
// base_ becomes 100.
Result<void, IoError> Tokenizer::refill() {
    buffer_.erase(0, pos_);
    base_ += pos_;
    pos_ = 0;
    // At least as many new bytes as the unfinished token holds, so however few bytes
    // each read gives, a long token is rescanned only a logarithmic number of times.
    const std::size_t kept = buffer_.size();
    std::size_t added = 0;
    // The body runs at least once, so bytes are asked for even when nothing was kept.
    do {
        auto got = input_->pull(buffer_, std::max(CHUNK, kept));
        if (!got) return got.error();
        if (got.value() == 0) {
            at_end_ = true;
            break;
        }
        added += got.value();
    } while (added < kept);
    // The buffer may have been reallocated, so the view is taken again, also when the end was
    // reached after some bytes had been added.
    text_ = buffer_;
    return {};
}

Tokenizer::Scan Tokenizer::fail(std::size_t p, std::string_view what) {
    error_ = IoError::xml(std::string(what) + " at byte " + std::to_string(base_ + p));
    return Scan::Error;
}

// The scan functions move pos_ only through here, once a token is complete; that is what lets them
// be repeated after a refill. Offsets in the event are absolute, whereas p and end count from the
// start of the current text.
Tokenizer::Scan Tokenizer::emit(Event& ev, EventKind kind, std::size_t p, std::size_t end) {
    ev.kind = kind;
    ev.begin = base_ + p;
    ev.end = base_ + end;
    pos_ = end;
    return Scan::Ok;
}

Tokenizer::Scan Tokenizer::scan(Event& ev) {
    ev.name = {};
    ev.body = {};
    const std::size_t p = pos_;
    // The position does not move at the end, so further calls give Eof again.
    if (p == text_.size()) return at_end_ ? emit(ev, EventKind::Eof, p, p) : Scan::NeedMore;
    if (text_[p] == '<') return scan_markup(ev, p);
    if (text_[p] == '&') {
        std::size_t end = 0;
        switch (reference_at(p, end)) {
            case Ref::NeedMore: return Scan::NeedMore;
            case Ref::Yes:
                // Cuts off the "&" and the ";": for "&lt;" at p = 0, end is 4 and the name is the
                // 2 bytes from 1.
                ev.name = text_.substr(p + 1, end - p - 2);
                return emit(ev, EventKind::Reference, p, end);
            case Ref::No: break;  // a bare "&" is text
        }
    }
    return scan_text(ev, p);
}

// Tells whether the "&" at p starts a reference, judging by its form alone; whether the name is
// known is left to the reader of the event. On Yes, end is the position after the ";".
Tokenizer::Ref Tokenizer::reference_at(std::size_t p, std::size_t& end) const noexcept {
    const std::string_view t = text_;
    const std::size_t n = t.size();
    std::size_t i = p + 1;
    if (i < n && t[i] == '#') ++i;
    std::size_t j = i;
    while (j < n && is_name_char(t[j])) ++j;
    // The name reaches the edge of the text, so the missing ";" may still come; at the true end it
    // cannot, and the "&" is plain text.
    if (j == n) return at_end_ ? Ref::No : Ref::NeedMore;
    if (j == i || t[j] != ';') return Ref::No;
    end = j + 1;
    return Ref::Yes;
}

Tokenizer::Scan Tokenizer::scan_text(Event& ev, std::size_t p) {
    // A local view: the compiler must otherwise reload text_ after every byte read.
    const std::string_view t = text_;
    const std::size_t n = t.size();
    std::size_t i = t[p] == '&' ? p + 1 : p;  // the caller found a bare "&" there
    // Byte loops rather than memchr: most text runs and tags are a few bytes long.
    for (;;) {
        while (i < n && t[i] != '<' && t[i] != '&') ++i;
        if (i == n || t[i] == '<') break;
        std::size_t end = 0;
        const Ref ref = reference_at(i, end);
        if (ref == Ref::NeedMore) return Scan::NeedMore;
        // Text stops before a real reference but runs through a bare "&": "a & b &lt;" gives the
        // text "a & b " and then a reference.
        if (ref == Ref::Yes) break;
        ++i;
    }
    if (i == n && !at_end_) return Scan::NeedMore;  // the text may go on
    ev.body = t.substr(p, i - p);
    return emit(ev, EventKind::Text, p, i);
}

Tokenizer::Scan Tokenizer::scan_markup(Event& ev, std::size_t p) {
    const std::string_view rest = text_.substr(p);
    // The second character decides what kind of markup this is.
    if (rest.size() < 2) return at_end_ ? fail(p, "unterminated tag") : Scan::NeedMore;
    if (rest[1] == '?') {
        const Scan scanned = scan_delimited(ev, p, 2, "?>", EventKind::Instruction, "unterminated processing instruction");
        if (scanned == Scan::Ok) {
            // The scan returns the whole inside as body; here its first word becomes the name and
            // the remainder the body.
            const std::size_t len = name_length(ev.body);
            ev.name = ev.body.substr(0, len);
            ev.body = trim_spaces_front(ev.body.substr(len));
            if (ev.name == "xml") ev.kind = EventKind::Declaration;
        }
        return scanned;
    }
    if (rest[1] == '/') return scan_end_tag(ev, p);
    if (rest[1] != '!') return scan_tag(ev, p);
    if (rest.starts_with("<!--")) return scan_delimited(ev, p, 4, "-->", EventKind::Comment, "unterminated comment");
    // Without this test, a token cut by the end of the buffer, such as "<!-", would be reported as
    // unknown markup. It has to come before that failure, and it no longer applies once the text
    // is complete.
    if (!at_end_ && (may_become(rest, "<!--") || may_become(rest, "<![CDATA[") || may_become(rest, "<!DOCTYPE"))) {
        return Scan::NeedMore;
    }
    if (rest.starts_with("<![CDATA[")) {
        return scan_delimited(ev, p, 9, "]]>", EventKind::CData, "unterminated CDATA section");
    }
    if (rest.size() >= 9 && orlith_core::utf8::eq_ignore_ascii_case(rest.substr(0, 9), "<!DOCTYPE")) {
        return scan_doctype(ev, p);
    }
    return fail(p, "unknown markup after \"<!\"");
}

Tokenizer::Scan Tokenizer::scan_delimited(Event& ev, std::size_t p, std::size_t open_len, std::string_view close,
                                          EventKind kind, const char* unterminated) {
    // The search starts after the opening mark, so the two cannot share characters: "<!-->" is an
    // opened comment, not a finished one.
    const std::size_t found = text_.find(close, p + open_len);
    if (found == std::string_view::npos) return at_end_ ? fail(p, unterminated) : Scan::NeedMore;
    ev.body = text_.substr(p + open_len, found - p - open_len);
    return emit(ev, kind, p, found + close.size());
}

Tokenizer::Scan Tokenizer::scan_end_tag(Event& ev, std::size_t p) {
    const std::string_view t = text_;
    std::size_t gt = p + 2;
    while (gt < t.size() && t[gt] != '>') ++gt;
    if (gt >= t.size()) return at_end_ ? fail(p, "unterminated end tag") : Scan::NeedMore;
    std::string_view name = t.substr(p + 2, gt - p - 2);
    while (!name.empty() && is_space(name.back())) name.remove_suffix(1);
    // Done only when the whole tag is present, because it removes the element from open_; a later
    // request for more bytes would repeat the scan and remove a second one.
    if (options_.match_end_tags && close_open(p, name) == Scan::Error) return Scan::Error;
    ev.name = name;
    return emit(ev, EventKind::End, p, gt + 1);
}

// Names are compared as written, prefix included. On a mismatch open_ is left as it is and the
// error is final.
Tokenizer::Scan Tokenizer::close_open(std::size_t p, std::string_view name) {
    if (open_.empty()) return fail(p, "end tag </" + std::string(name) + "> with no element open");
    if (open_.back() != name)
        return fail(p, "end tag </" + std::string(name) + "> does not match <" + open_.back() + ">");
    open_.pop_back();
    return Scan::Ok;
}

Tokenizer::Scan Tokenizer::scan_tag(Event& ev, std::size_t p) {
    const std::string_view t = text_;
    const std::size_t n = t.size();
    // Quotes are respected, so a ">" inside an attribute value does not end the tag.
    const auto end = tag_scan::find_tag_end(t, p);
    if (end.close >= n) return at_end_ ? fail(p, "unterminated tag") : Scan::NeedMore;
    std::string_view content = t.substr(p + 1, end.close - p - 1);
    const bool empty = !content.empty() && content.back() == '/';
    if (empty) content.remove_suffix(1);
    // Only white space ends a name: one that runs into a quote is measured again.
    const bool quoted_name = end.name_end < end.close && tag_scan::tag_byte(t[end.name_end]) == tag_scan::QUOTE;
    // The name scan does not stop at "/", so for "<a/>" it measures 2 while the content without
    // its slash is 1 long; the smaller number keeps the slash out of the name.
    const std::size_t len = quoted_name ? name_length(content) : std::min(end.name_end - p - 1, content.size());
    ev.name = content.substr(0, len);
    ev.body = content.substr(len);
    // Empty elements are not recorded, as no end tag will follow to remove them.
    if (options_.match_end_tags && !empty) open_.emplace_back(ev.name);
    return emit(ev, empty ? EventKind::Empty : EventKind::Start, p, end.close + 1);
}

Tokenizer::Scan Tokenizer::scan_doctype(Event& ev, std::size_t p) {
    const std::size_t n = text_.size();
    std::size_t i = p + 9;
    std::size_t depth = 0;  // inside the internal subset's brackets
    // One pass: quoted literals and comments may hold brackets and ">".
    while (i < n) {
        const char c = text_[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = find_char(text_, i + 1, c);
            // An unclosed literal runs to the end of the text, which then asks for more bytes or
            // fails below.
            i = close == std::string_view::npos ? n : close + 1;
            continue;
        }
        if (depth > 0 && c == '<' && text_.substr(i, 4) == "<!--") {
            const std::size_t close = text_.find("-->", i + 4);
            i = close == std::string_view::npos ? n : close + 3;
            continue;
        }
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            // A stray "]" outside the brackets must not take the unsigned depth below 0.
            if (depth > 0) --depth;
        } else if (c == '>' && depth == 0) {
            break;
        }
        ++i;
    }
    // In a declaration such as a [<!ENTITY b "]>">]> the quoted "]>" was skipped whole and the ">"
    // at depth 1 passed over, so i stands on the last ">".
    if (i >= n) return at_end_ ? fail(p, "unterminated DOCTYPE") : Scan::NeedMore;
    const std::string_view content = trim_spaces_front(text_.substr(p + 9, i - p - 9));
    // The name also ends at "[", which may follow it without a space; the bracket then begins the
    // body.
    std::size_t len = 0;
    while (len < content.size() && !is_space(content[len]) && content[len] != '[') ++len;
    ev.name = content.substr(0, len);
    ev.body = trim_spaces_front(content.substr(len));
    return emit(ev, EventKind::Doctype, p, i + 1);
}

}  // namespace orlith_xlsx::xml
