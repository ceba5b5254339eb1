/*
 * Produces JSON text one call at a time, placing commas, line breaks and indentation itself. Keys
 * and values all go through before_value, which consults a stack with one flag per open container
 * to see whether a separator is due. With a byte sink, the text collects in a buffer that is
 * passed on in pieces, and flush hands over the rest.
 */
#include "orlith_core/json/writer.h"

#include <charconv>
#include <limits>

#include "float_text.h"
#include "orlith_core/utf8.h"

namespace orlith_core::json {
namespace {

// Bytes from 0x80 up are not escaped, but they end a plain run so that append_quoted can decode
// them.
bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; }

}  // namespace

void append_f64(std::string& out, double value) { append_float(out, value, -5, 15); }
void append_f32(std::string& out, float value) { append_float(out, value, -6, 12); }

void append_quoted(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && !needs_escape(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.substr(i, run - i));
        i = run;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t start = i;
            const char32_t cp = utf8::decode(text, i);
            // decode moves i past what it read. A real U+FFFD takes three bytes, so a replacement
            // after a single byte means that byte was not valid UTF-8, and the three bytes of
            // U+FFFD are written in its place.
            if (cp == utf8::REPLACEMENT && i - start == 1)
                out += "\xEF\xBF\xBD";
            else
                out.append(text.substr(start, i - start));
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
        }
    }
    out.push_back('"');
}

Writer::Writer(ByteSink& sink, std::size_t buffer) : out_(own_), sink_(&sink), drain_at_(buffer) {
    // Room for a full buffer and the value that tips it over, so it rarely grows.
    own_.reserve(buffer + buffer / 4);
}

void Writer::flush() {
    // Without a sink the text simply stays in out_.
    if (sink_ == nullptr || out_.empty()) return;
    sink_->write(out_);
    out_.clear();
}

void Writer::newline_and_indent(std::size_t level) {
    if (!pretty_) return;
    out_.push_back('\n');
    out_.append(2 * level, ' ');
}

void Writer::before_value() {
    if (after_key_) {  // the key before it was checked
        after_key_ = false;
        return;
    }
    drain_if_full();
    // At the top level there is no container, so neither a comma nor a line break is written.
    if (has_member_.empty()) return;
    // In [1,2] the first value finds false and sets the flag, and the second finds true and writes
    // the comma.
    if (has_member_.back()) out_.push_back(',');
    has_member_.back() = true;
    newline_and_indent(has_member_.size());
}

void Writer::open(char bracket) {
    // This must run before the push, because it marks the new container as a member of its parent.
    before_value();
    out_.push_back(bracket);
    has_member_.push_back(false);
}

void Writer::close(char bracket) {
    drain_if_full();
    const bool had_member = has_member_.back();
    // Popping first puts the bracket at the parent's indentation. An empty container gets no line
    // break and stays as [] or {}.
    has_member_.pop_back();
    if (had_member) newline_and_indent(has_member_.size());
    out_.push_back(bracket);
}

void Writer::key(std::string_view key) {
    before_value();
    append_quoted(out_, key);
    out_ += pretty_ ? ": " : ":";
    // Set only after before_value, which would otherwise clear it at once. It keeps the value from
    // getting a comma of its own.
    after_key_ = true;
}

void Writer::string(std::string_view text) {
    before_value();
    append_quoted(out_, text);
}

void Writer::uint(std::uint64_t value) {
    before_value();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void Writer::sint(std::int64_t value) {
    before_value();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void Writer::f64(double value) {
    before_value();
    append_f64(out_, value);
}

void Writer::f32(float value) {
    before_value();
    append_f32(out_, value);
}

void Writer::f32_plain(float value) {
    before_value();
    // The widest limits keep the number in plain notation, where f32 uses narrower ones.
    append_float(out_, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void Writer::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void Writer::null() {
    before_value();
    out_ += "null";
}

}  // namespace orlith_core::json
