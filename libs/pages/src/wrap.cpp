#include "orlith_pages/wrap.h"

#include <cstdint>

#include "orlith_core/utf8.h"
#include "orlith_pdf/faces.h"

namespace orlith_pages {

namespace {

using orlith_pdf::Font;

// Breaks paragraphs into lines. Widths are whole thousandths of an em, so each
// paragraph's running sums give the width of whole words exactly as measuring
// them would, without measuring every candidate again. A piece of a word is
// measured in full when the paragraph prints partly in embedded faces, since
// the piece alone may print in another font than its word, and every piece of a
// paragraph that is reordered or shaped, since joined letters and ligatures are
// not the sum of their characters.
class Wrapper {
public:
    Wrapper(Font font, float size, float max_width) : font_(font), size_(size), max_width_(max_width) {}

    // False once the line limit stopped the wrapping.
    bool add_paragraph(std::string_view text) {
        if (full()) return false;
        load(text);
        std::size_t start = 0, end = 0;  // the current line, in characters
        for (std::size_t word = 0; word <= chars();) {
            std::size_t word_end = word;
            while (word_end < chars() && !blank(word_end)) ++word_end;
            if (start == end) {
                start = word;
                end = word_end;
            } else if (fits(start, word_end)) {
                end = word_end;
            } else {
                finish(start, end);
                start = word;
                end = word_end;
            }
            while (end - start >= 2 && !fits(start, end)) {
                const std::size_t cut = longest_fitting(start, end);
                finish(start, cut);
                start = cut;
                if (full()) return false;
            }
            if (full()) return false;
            word = word_end + 1;
        }
        finish(start, end);
        return true;
    }

    std::vector<std::string> take() && { return std::move(lines_); }

private:
    void load(std::string_view text) {
        text_ = text;
        offsets_.clear();
        sums_.clear();
        embeds_ = false;
        shaped_ = orlith_pdf::needs_layout(text);
        orlith_pdf::char_widths(font_, text, orlith_pdf::process_faces(), widths_);
        std::uint64_t sum = 0;
        std::size_t i = 0;
        for (std::size_t pos = 0; pos < text.size(); ++i) {
            offsets_.push_back(pos);
            sums_.push_back(sum);
            const auto byte = static_cast<unsigned char>(text[pos]);
            const char32_t c = byte < 0x80 ? char32_t(text[pos++]) : orlith_core::utf8::decode(text, pos);
            embeds_ = embeds_ || orlith_pdf::needs_embedding(c);
            sum += i < widths_.size() ? widths_[i] : 0;
        }
        offsets_.push_back(text.size());
        sums_.push_back(sum);
    }

    std::size_t chars() const noexcept { return offsets_.size() - 1; }
    bool blank(std::size_t i) const noexcept { return text_[offsets_[i]] == ' '; }
    bool word_edge(std::size_t i) const noexcept { return i == 0 || i == chars() || blank(i - 1) || blank(i); }
    bool fits(std::size_t from, std::size_t to) const {
        if (shaped_ || (embeds_ && !(word_edge(from) && word_edge(to)))) {
            const std::string_view piece = text_.substr(offsets_[from], offsets_[to] - offsets_[from]);
            return orlith_pdf::text_width(font_, piece, size_) <= max_width_;
        }
        return orlith_pdf::width_in_points(sums_[to] - sums_[from], size_) <= max_width_;
    }
    bool full() const noexcept { return lines_.size() > MAX_WRAPPED_LINES; }

    // The end of the longest piece from `from` that fits, keeping at least one character.
    std::size_t longest_fitting(std::size_t from, std::size_t to) const {
        std::size_t lo = from + 1, hi = to;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo + 1) / 2;
            if (fits(from, mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

    void finish(std::size_t from, std::size_t to) {
        lines_.emplace_back(text_.substr(offsets_[from], offsets_[to] - offsets_[from]));
    }

    Font font_;
    float size_;
    float max_width_;
    std::string_view text_;
    std::vector<std::size_t> offsets_;  // byte offset of each character, then the end
    std::vector<std::uint64_t> sums_;   // width of the characters before each one
    std::vector<std::uint32_t> widths_;
    bool embeds_ = false;  // some word prints in embedded faces
    bool shaped_ = false;  // the paragraph is reordered or shaped as it prints
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text, Font font, float size, float max_width) {
    Wrapper wrapper(font, size, max_width);
    for (std::size_t from = 0;;) {
        const std::size_t feed = text.find('\n', from);
        if (!wrapper.add_paragraph(text.substr(from, feed == text.npos ? text.npos : feed - from))) break;
        if (feed == text.npos) break;
        from = feed + 1;
    }
    return std::move(wrapper).take();
}

float PdfMeasure::text_width(std::string_view text, bool bold, float size) const {
    return orlith_pdf::text_width(Font(orlith_pdf::Family::Helvetica, bold, false), text, size);
}

}  // namespace orlith_pages
