#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orlith_core::json {

// A failed read. Thrown inside readers only; the entry points (read_text,
// read_value) catch it and return the message as a Result. `offset` is the
// count of bytes examined in the document text, none for in-memory values.
struct ReadError {
    std::string message;
    std::optional<std::size_t> offset;
};

enum class Kind { Null, Bool, Number, String, Array, Object, End, Invalid };

// A JSON number as read: a non-negative integer, a negative integer, or a float
// (a fraction, an exponent, or an integer beyond 64 bits).
struct Number {
    enum Type { PosInt, NegInt, Float } type;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
};

// A value skipped but kept for reading again once more is known (a tag that
// follows its payload). Valid while the source's document lives.
struct Captured {
    std::size_t begin = 0;
    std::size_t end = 0;
    const void* node = nullptr;
    int depth = 0;
};

// What records read from: the document text (Reader) or an in-memory value.
// Every typed reader is written once against this interface.
class Source {
public:
    virtual ~Source() = default;

    // The kind of the next value, after whitespace (End: the text ended;
    // Invalid: a byte that begins no value).
    virtual Kind peek() = 0;

    // Containers. next_key and next_element return false at the closing bracket,
    // which they consume. The key view lives until the next read.
    virtual void begin_object() = 0;
    virtual bool next_key(std::string_view& key) = 0;
    virtual void begin_array() = 0;
    virtual bool next_element() = 0;
    // After the last expected element: the list must close here.
    virtual void end_exact_array() = 0;
    // In a map keyed by unsigned integers: the next key as a number up to `max`
    // (named `type` in messages); false at the closing brace.
    virtual bool next_number_key(std::uint64_t max, std::string_view type, std::uint64_t& key) = 0;

    // Scalars; each expects peek() to have given its kind.
    virtual std::string_view string() = 0;
    virtual Number number() = 0;
    virtual bool boolean() = 0;
    virtual void null() = 0;

    // Enumerations: the tag of a bare string, or of a single-key object whose
    // payload is read next and which end_enum then closes.
    struct Tag {
        std::string_view name;
        bool bare;
    };
    virtual Tag begin_enum() = 0;
    virtual void end_enum() = 0;

    virtual void skip() = 0;
    virtual Captured capture() = 0;
    // A source that reads the captured value, positioned within the same document.
    virtual std::unique_ptr<Source> replay(const Captured& captured) const = 0;

    // Failures at the reader's position: `fail` after what it consumed, `fail_peek`
    // including the byte it looked at next.
    [[noreturn]] void fail(std::string message) const { throw error(std::move(message), false); }
    [[noreturn]] void fail_peek(std::string message) const { throw error(std::move(message), true); }
    virtual ReadError error(std::string message, bool include_peeked) const = 0;

    // "invalid type: <found>, expected <expected>", describing (and consuming) the
    // next value; a byte that begins no value is "expected value".
    [[noreturn]] void invalid_type(std::string_view expected);
    // "invalid value: <found>, expected <expected>" for a number just read.
    [[noreturn]] void invalid_value(const Number& found, std::string_view expected) const;

    // The integer of a number just read, within [0, max]; type and range failures otherwise.
    std::uint64_t check_uint(const Number& n, std::uint64_t max, std::string_view type) const;

    // Typed reads with the document's range and type rules; `type` names the field
    // type in messages ("u8", "f64").
    std::uint64_t read_uint(std::uint64_t max, std::string_view type);
    std::int64_t read_sint(std::int64_t min, std::int64_t max, std::string_view type);
    double read_f64();
    float read_f32();
    bool read_bool();
    std::string_view read_string();
    // True (and the null consumed) when the next value is null.
    bool read_null();
};

// "integer `5`", "floating point `1.0`" as messages describe a number.
std::string describe(const Number& n);
// "string \"x\"" as messages describe a text.
std::string describe_string(std::string_view text);

}  // namespace orlith_core::json
