#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/byte_sink.h"
#include "orlith_core/json/sink.h"

namespace orlith_core::json {

// Streams pretty-printed JSON into a growing string: two blanks per level, LF
// line ends, {} and [] for empty containers, no line end after the last bracket.
// The compact layout writes no white space at all, for one-line replies.
// Given a ByteSink instead, it writes into a buffer of its own and hands it on
// whenever it holds `buffer` bytes or more before the next value (so one long
// text may pass the bound); flush() hands on the rest at the end.
class Writer final : public Sink {
public:
    static constexpr std::size_t DEFAULT_BUFFER = std::size_t{256} << 10;
    enum class Layout : std::uint8_t { Pretty, Compact };

    explicit Writer(std::string& out, Layout layout = Layout::Pretty)
        : out_(out), pretty_(layout == Layout::Pretty) {}
    explicit Writer(ByteSink& sink, std::size_t buffer = DEFAULT_BUFFER);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void flush();

    void begin_object() override { open('{'); }
    void end_object() override { close('}'); }
    void begin_array() override { open('['); }
    void end_array() override { close(']'); }
    void key(std::string_view key) override;
    void string(std::string_view text) override;
    void uint(std::uint64_t value) override;
    void sint(std::int64_t value) override;
    void f64(double value) override;
    void f32(float value) override;
    void f32_plain(float value) override;
    void boolean(bool value) override;
    void null() override;

private:
    void drain_if_full() {
        if (out_.size() >= drain_at_) [[unlikely]]
            flush();
    }
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void newline_and_indent(std::size_t level);

    std::string own_;  // the buffer when streaming to a sink
    std::string& out_;
    ByteSink* sink_ = nullptr;
    std::size_t drain_at_ = std::numeric_limits<std::size_t>::max();
    // One entry per open container: whether it has a member yet.
    std::vector<char> has_member_;
    bool after_key_ = false;
    bool pretty_ = true;
};

// The text of one float as the document writes it ("2.0", "1e+16", "-0.0").
// Non-finite values give "null".
void append_f64(std::string& out, double value);
void append_f32(std::string& out, float value);

// Appends `text` as a quoted JSON string. Bytes that are not UTF-8 are written
// as U+FFFD so the reader can always take the text back.
void append_quoted(std::string& out, std::string_view text);

}  // namespace orlith_core::json
