#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/xml/source.h"

namespace orlith_xlsx::xml {

enum class EventKind : std::uint8_t {
    Declaration,  // <?xml ...?>
    Instruction,  // <?target ...?>
    Comment,      // <!-- ... -->
    Doctype,      // <!DOCTYPE ...>, its internal subset skipped whole
    CData,        // <![CDATA[ ... ]]>
    Text,         // character data up to the next markup or reference
    Reference,    // &name; or &#...;
    Start,        // <name ...>
    Empty,        // <name .../>, never reported as Start and End
    End,          // </name>
    Eof,
};

// One raw attribute of a tag. `malformed` marks a key without "=" and a quoted value.
struct RawAttr {
    std::string_view key;    // with its prefix
    std::string_view value;  // between the quotes, undecoded
    bool malformed = false;
};

// Walks the raw attribute list of a Start or Empty event.
class RawAttrs {
public:
    explicit RawAttrs(std::string_view list) noexcept : list_(list) {}
    bool next(RawAttr& out) noexcept;

private:
    std::string_view list_;
    std::size_t pos_ = 0;
};

// One token. Offsets count bytes of the UTF-8 text; the views stay valid until the
// next call on the tokenizer (or as long as the caller's text, for whole input).
struct Event {
    EventKind kind = EventKind::Eof;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;  // exclusive
    // Tags: the raw name with its prefix (an end tag's without trailing white space).
    // Reference: the text between "&" and ";". Declaration, Instruction, Doctype: the target or root name.
    std::string_view name;
    // Text, CData, Comment: the content. Start, Empty: the raw attribute list.
    // Declaration, Instruction, Doctype: everything after the name.
    std::string_view body;

    RawAttrs attrs() const noexcept { return RawAttrs(body); }
};

struct TokenizerOptions {
    // An end tag must name the element it closes; otherwise any end tag closes the
    // innermost element and one with nothing open is passed on for the caller to ignore.
    bool match_end_tags = false;
};

// A pull tokenizer of XML text that accepts what a lenient reader needs: bare "&",
// undeclared entities, stray or mismatched end tags, several roots, any bytes in names.
// It fails only on markup it cannot delimit (an unterminated tag, comment, CDATA,
// instruction or DOCTYPE, or "<!" followed by anything else).
class Tokenizer {
public:
    // Whole input: UTF-8 text held by the caller (see to_utf8).
    explicit Tokenizer(std::string_view text, TokenizerOptions options = {});
    // Chunked input: bytes in UTF-8 or UTF-16, converted as they arrive. Only the
    // unfinished token is kept across reads; offsets stay those of the whole text.
    explicit Tokenizer(Source& source, TokenizerOptions options = {});
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Reads the next event into ev (its views valid until the following call).
    orlith_core::Result<void, IoError> next(Event& ev);

    // After a Start event: reads past the end of that element and gives the offset
    // after its end tag (the end of input when it is never closed).
    orlith_core::Result<std::uint64_t, IoError> skip_element();

private:
    class Input;
    enum class Scan { Ok, NeedMore, Error };
    enum class Ref { Yes, No, NeedMore };

    // The scanners are inlined into next(): a call per token is a large share of the
    // work when tokens are a few bytes long.

    [[gnu::always_inline]] inline Scan scan(Event& ev);
    Ref reference_at(std::size_t p, std::size_t& end) const noexcept;
    [[gnu::always_inline]] inline Scan scan_text(Event& ev, std::size_t p);
    [[gnu::always_inline]] inline Scan scan_markup(Event& ev, std::size_t p);
    [[gnu::always_inline]] inline Scan scan_tag(Event& ev, std::size_t p);
    [[gnu::always_inline]] inline Scan scan_end_tag(Event& ev, std::size_t p);
    // match_end_tags: pops the element an end tag closes, or fails. Out of line,
    // so its messages do not weigh on the scanners inlined into next().
    [[gnu::noinline]] Scan close_open(std::size_t p, std::string_view name);
    Scan scan_doctype(Event& ev, std::size_t p);
    Scan scan_delimited(Event& ev, std::size_t p, std::size_t open_len, std::string_view close, EventKind kind,
                        const char* unterminated);
    // Cold and given a view: the scanners inlined into next() build no message text.
    [[gnu::cold]] Scan fail(std::size_t p, std::string_view what);
    [[gnu::always_inline]] inline Scan emit(Event& ev, EventKind kind, std::size_t p, std::size_t end);
    orlith_core::Result<void, IoError> refill();

    std::string_view text_;  // the bytes at hand, starting at global offset base_
    std::uint64_t base_ = 0;
    std::size_t pos_ = 0;
    bool at_end_ = true;  // no more bytes will come
    std::unique_ptr<Input> input_;
    std::string buffer_;  // chunked input: the unfinished token and the bytes after it
    TokenizerOptions options_;
    std::vector<std::string> open_;  // match_end_tags: the names of the open elements
    std::optional<IoError> error_;
};

}  // namespace orlith_xlsx::xml
