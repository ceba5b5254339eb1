#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "orlith_core/json/source.h"
#include "orlith_core/result.h"

namespace orlith_core::json {

// Tells the text's owner how far the reader has come, at the first object or
// list that begins past each `step` bytes, so it may let go of the memory behind
// (a mapped file's pages). The text must stay readable: a captured value or an
// error's line and column reads it again.
struct Progress {
    std::size_t step = 0;
    std::function<void(std::size_t offset)> passed;
};

// Reads the document text in place, without building a tree. Keys and strings
// without escapes are views into the text; others go through one reused buffer.
class Reader final : public Source {
public:
    static constexpr int MAX_DEPTH = 127;

    explicit Reader(std::string_view text) : text_(text) {}
    Reader(std::string_view text, Progress progress);

    Kind peek() override;
    void begin_object() override;
    bool next_key(std::string_view& key) override;
    void begin_array() override;
    bool next_element() override;
    void end_exact_array() override;
    bool next_number_key(std::uint64_t max, std::string_view type, std::uint64_t& key) override;
    std::string_view string() override;
    Number number() override;
    bool boolean() override;
    void null() override;
    Tag begin_enum() override;
    void end_enum() override;
    void skip() override;
    Captured capture() override;
    std::unique_ptr<Source> replay(const Captured& captured) const override;
    ReadError error(std::string message, bool include_peeked) const override;

    // After the outermost value: only whitespace may follow.
    void finish();

private:
    Reader(std::string_view text, std::size_t pos, int depth) : text_(text), pos_(pos), depth_(depth) {}

    // Checked as each object or list begins: cheap when nobody listens.
    void report_progress() {
        if (pos_ >= report_at_) [[unlikely]]
            report_progress_now();
    }
    void report_progress_now();
    // The next byte after white space, or -1 at the end. Most calls stand on a
    // value or on the one blank after a colon; lines and their indentation go
    // to skip_ws_run.
    int skip_ws() {
        const std::size_t n = text_.size();
        if (pos_ < n) {
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c > ' ') return c;
            if (c == ' ' && pos_ + 1 < n && static_cast<unsigned char>(text_[pos_ + 1]) > ' ')
                return static_cast<unsigned char>(text_[++pos_]);
        }
        return skip_ws_run();
    }
    int skip_ws_run();
    void enter();
    void eat_colon_if_pending();
    // Steps over the separator before an object's next key and stops at its
    // opening quote; false, past the `}`, when the object ends.
    bool at_next_key();
    std::string_view parse_string(bool keep);
    void parse_escape(bool keep);
    void parse_ident(std::string_view rest);
    Number parse_number();

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool colon_pending_ = false;
    // Whether the container at each depth still awaits its first member.
    bool first_[MAX_DEPTH + 2] = {};
    std::string scratch_;
    Progress progress_;
    std::size_t report_at_ = std::numeric_limits<std::size_t>::max();
};

// Reads one whole document: `body` reads the outermost value, then only
// whitespace may follow. A failure comes back as "<message> at line L column C".
Result<void> read_text(std::string_view text, const std::function<void(Source&)>& body,
                       const Progress& progress = {});

}  // namespace orlith_core::json
