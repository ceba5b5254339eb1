/*
 * Reads typed C++ values from a JSON source and words the error when what it finds does not fit.
 * The readers peek at the kind of the next value before taking it, so a mismatch reaches
 * invalid_type with the value still unread. Integers then pass a range check against limits the
 * caller supplies. The code after a failed check relies on the fail functions not returning.
 */
#include "orlith_core/json/source.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "float_text.h"

namespace orlith_core::json {

std::string describe(const Number& n) {
    // The longest 64-bit integers, 18446744073709551615 and -9223372036854775808, take 20
    // characters, so to_chars cannot run out of room and its error code is not looked at.
    char buf[24];
    switch (n.type) {
        case Number::PosInt:
            return "integer `" + std::string(buf, std::to_chars(buf, buf + sizeof buf, n.u).ptr) + "`";
        case Number::NegInt:
            return "integer `" + std::string(buf, std::to_chars(buf, buf + sizeof buf, n.i).ptr) + "`";
        case Number::Float: break;
    }
    // Shortest digits in plain notation, always with a point: 1e20 is `100000000000000000000.0`.
    std::string text = "floating point `";
    append_float(text, n.f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return text + "`";
}

std::string describe_string(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "string \"";
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fall into the control
        // character branch below. As unsigned values they are copied unchanged, which keeps UTF-8
        // text readable.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u{";
                    if (c >= 16) out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                    out += "}";
                } else {
                    out.push_back(ch);
                }
        }
    }
    out += "\"";
    return out;
}

// Scalars are consumed so that the message can quote them, while arrays and objects are only named
// and stay unread. Every path ends in a failure.
void Source::invalid_type(std::string_view expected) {
    std::string found;
    switch (peek()) {
        case Kind::Null: null(); found = "null"; break;
        case Kind::Bool: found = boolean() ? "boolean `true`" : "boolean `false`"; break;
        case Kind::Number: found = describe(number()); break;
        case Kind::String: found = describe_string(string()); break;
        case Kind::Array: found = "sequence"; break;
        case Kind::Object: found = "map"; break;
        case Kind::End: fail_peek("EOF while parsing a value");
        case Kind::Invalid: fail_peek("expected value");
    }
    fail("invalid type: " + found + ", expected " + std::string(expected));
}

void Source::invalid_value(const Number& found, std::string_view expected) const {
    fail("invalid value: " + describe(found) + ", expected " + std::string(expected));
}

std::uint64_t Source::check_uint(const Number& n, std::uint64_t max, std::string_view type) const {
    // A fraction counts as a wrong type, a negative or too large integer as a wrong value. n.u is
    // compared only after the other two types are ruled out.
    if (n.type == Number::Float) fail("invalid type: " + describe(n) + ", expected " + std::string(type));
    if (n.type == Number::NegInt || n.u > max) invalid_value(n, type);
    return n.u;
}

std::uint64_t Source::read_uint(std::uint64_t max, std::string_view type) {
    if (peek() != Kind::Number) invalid_type(type);
    return check_uint(number(), max, type);
}

std::int64_t Source::read_sint(std::int64_t min, std::int64_t max, std::string_view type) {
    if (peek() != Kind::Number) invalid_type(type);
    const Number n = number();
    switch (n.type) {
        case Number::Float: fail("invalid type: " + describe(n) + ", expected " + std::string(type));
        case Number::PosInt:
            // max must not be negative, or the cast would turn it into a huge limit. Comparing as
            // unsigned matters because 2^63 cast to signed first would come out negative and pass.
            // With a max of 127, 200 is refused here.
            if (n.u > static_cast<std::uint64_t>(max)) invalid_value(n, type);
            return static_cast<std::int64_t>(n.u);
        case Number::NegInt:
            if (n.i < min) invalid_value(n, type);
            return n.i;
    }
    return 0;
}

double Source::read_f64() {
    if (peek() != Kind::Number) invalid_type("f64");
    const Number n = number();
    switch (n.type) {
        // Integers beyond 2^53 are rounded to a nearby double: 9007199254740993 reads as
        // 9007199254740992.
        case Number::PosInt: return static_cast<double>(n.u);
        case Number::NegInt: return static_cast<double>(n.i);
        case Number::Float: return n.f;
    }
    return 0;
}

float Source::read_f32() {
    if (peek() != Kind::Number) invalid_type("f32");
    Number n = number();
    // Integers move into n.f so that one magnitude check serves all three types.
    if (n.type == Number::PosInt) n.f = static_cast<double>(n.u);
    if (n.type == Number::NegInt) n.f = static_cast<double>(n.i);
    // Halfway between the largest float and 2^128: from here on narrowing gives infinity.
    constexpr double overflow = 0x1.ffffffp127;
    const double magnitude = std::fabs(n.f);
    if (magnitude >= overflow) {
        n.type = Number::Float;
        invalid_value(n, "f32");
    }
    constexpr float largest = std::numeric_limits<float>::max();
    // Such a value still rounds to the largest float, so it is returned with its sign instead of
    // being refused: 3.4028235e38 is slightly above that float but below the halfway point.
    if (magnitude > largest) return std::signbit(n.f) ? -largest : largest;
    return static_cast<float>(n.f);
}

bool Source::read_bool() {
    if (peek() != Kind::Bool) invalid_type("a boolean");
    return boolean();
}

std::string_view Source::read_string() {
    if (peek() != Kind::String) invalid_type("a string");
    return string();
}

bool Source::read_null() {
    // Any other value stays unread, so the caller can go on to read it as something else.
    if (peek() != Kind::Null) return false;
    null();
    return true;
}

}  // namespace orlith_core::json
