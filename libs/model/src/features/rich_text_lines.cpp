/*
 * Breaks formatted text into lines and measures their pieces, each in the font of its run. The
 * text is cut at line feeds; each paragraph then either becomes one line or is filled word by word
 * up to the wrap width. Runs answers what a byte range measures and which pieces it has, while
 * Filler decides where lines end and asks Runs to build each finished one. Positions are byte
 * offsets into the whole text, not into the paragraph.
 */
#include "orlith_model/features/rich_text_lines.h"

#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_model/features/rich_text.h"

namespace orlith_model::features {

namespace {

bool blank(char c) noexcept { return c == ' '; }

// The text cut into its runs, measured stretch by stretch.
class Runs {
public:
    Runs(std::string_view text, std::span<const TextRun> runs, std::span<const style::Font> fonts,
         const MeasureText& measure)
        : text_(text), fonts_(fonts), measure_(measure) {
        // A 64-bit sum can't wrap while adding run lengths. Runs that would start at or past the
        // text's end are left out.
        std::uint64_t at = 0;
        for (const TextRun& run : runs) {
            if (at >= text.size()) break;
            starts_.push_back(static_cast<std::uint32_t>(at));
            at += run.length;
        }
        starts_.push_back(static_cast<std::uint32_t>(text.size()));
    }

    float width(std::uint32_t begin, std::uint32_t end) const {
        float sum = 0;
        each_piece(begin, end, [&](std::uint32_t b, std::uint32_t e, std::size_t run) {
            sum += measure_(text_.substr(b, e - b), font(run));
        });
        return sum;
    }

    // Each piece records its x offset, which is the line's width before it was added.
    TextLine line(std::uint32_t begin, std::uint32_t end) const {
        TextLine line;
        // An empty line has no pieces, so its size comes from the run at its position; otherwise
        // the largest font wins.
        line.size = font(run_at(begin)).size;
        each_piece(begin, end, [&](std::uint32_t b, std::uint32_t e, std::size_t run) {
            const float w = measure_(text_.substr(b, e - b), font(run));
            line.pieces.push_back({b, e, run, line.width, w});
            line.width += w;
            line.size = std::max(line.size, font(run).size);
        });
        return line;
    }

private:
    // Runs beyond the fonts given share the last font, so fonts must not be empty.
    const style::Font& font(std::size_t run) const { return fonts_[std::min(run, fonts_.size() - 1)]; }

    std::size_t run_at(std::uint32_t pos) const {
        // The closing entry is the text's end and not a run, so it stays out of the search.
        const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, pos);
        return after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin() - 1);
    }

    // The last run takes any text past the runs' lengths.
    template <class Each>
    void each_piece(std::uint32_t begin, std::uint32_t end, Each&& each) const {
        // With starts 0 and 3, the range 2 to 5 is visited as 2 to 3 in run 0 and 3 to 5 in run 1.
        // Empty runs are passed over without a call.
        for (std::size_t run = run_at(begin); begin < end; ++run) {
            const bool last = run + 2 >= starts_.size();
            const std::uint32_t stop = last ? end : std::min(end, starts_[run + 1]);
            if (stop > begin) each(begin, stop, run);
            begin = stop;
        }
    }

    std::string_view text_;
    std::span<const style::Font> fonts_;
    const MeasureText& measure_;
    std::vector<std::uint32_t> starts_;  // of each run, then the text's end
};

// Greedy filling of one paragraph's lines.
class Filler {
public:
    Filler(const Runs& runs, std::string_view text, float wrap, std::vector<TextLine>& out)
        : runs_(runs), text_(text), wrap_(wrap), out_(out) {}

    // Always emits at least one line, even for an empty or blank paragraph. Blanks are taken
    // together with the word after them, so those at the paragraph's end belong to no line.
    void paragraph(std::uint32_t begin, std::uint32_t end) {
        line_begin_ = line_end_ = begin;
        line_width_ = 0;
        empty_ = true;
        for (std::uint32_t pos = begin; pos < end;) {
            std::uint32_t word = pos;
            while (word < end && blank(text_[word])) ++word;
            if (word == end) break;
            std::uint32_t word_end = word;
            while (word_end < end && !blank(text_[word_end])) ++word_end;
            add_word(word, word_end);
            pos = word_end;
        }
        finish();
    }

private:
    void add_word(std::uint32_t word, std::uint32_t word_end) {
        // Measured from the line's end, so the blanks before the word count too. At a wrap of 10,
        // a line of 6 has no room for a blank and word of 5 together.
        float added = runs_.width(line_end_, word_end);
        if (!empty_ && line_width_ + added > wrap_) {
            finish();
            // The new line starts at the word itself, which drops the blanks at the break and
            // calls for a new measurement.
            line_begin_ = line_end_ = word;
            added = runs_.width(word, word_end);
        }
        // Also reached after the break above, as finish marks the line empty again.
        if (empty_ && added > wrap_) {
            cut_word(word_end);
            return;
        }
        line_end_ = word_end;
        line_width_ += added;
        empty_ = false;
    }

    // Lines of as many characters as fit, one at least; the rest stays as the open line.
    void cut_word(std::uint32_t word_end) {
        while (line_begin_ < word_end) {
            std::size_t cut = line_begin_;
            float width = 0;
            while (cut < word_end) {
                std::size_t next = cut;
                orlith_core::utf8::decode(text_, next);
                // Moves at least one byte forward and never past the word, whatever decode did.
                next = std::min<std::size_t>(std::max(next, cut + 1), word_end);
                const float w = runs_.width(static_cast<std::uint32_t>(cut), static_cast<std::uint32_t>(next));
                // The first character is taken even when it is too wide; without that the loop
                // would never advance.
                if (cut > line_begin_ && width + w > wrap_) break;
                width += w;
                cut = next;
            }
            line_end_ = static_cast<std::uint32_t>(cut);
            line_width_ = width;
            empty_ = false;
            if (cut == word_end) return;
            finish();
            line_begin_ = line_end_;
        }
    }

    // Leaves line_begin_ and line_end_ alone, so a caller that goes on must set the next line's
    // start.
    void finish() {
        out_.push_back(runs_.line(line_begin_, line_end_));
        empty_ = true;
        line_width_ = 0;
    }

    const Runs& runs_;
    std::string_view text_;
    float wrap_;
    std::vector<TextLine>& out_;
    std::uint32_t line_begin_ = 0;
    std::uint32_t line_end_ = 0;
    float line_width_ = 0;
    bool empty_ = true;
};

}  // namespace

std::vector<TextLine> lay_out_runs(std::string_view text, std::span<const TextRun> runs,
                                   std::span<const style::Font> fonts, float wrap_width, const MeasureText& measure) {
    std::vector<TextLine> lines;
    // Offsets are kept in 32 bits, so longer text gets no lines at all, as does a call without
    // runs or fonts.
    if (runs.empty() || fonts.empty() || text.size() > UINT32_MAX) return lines;
    const Runs measured(text, runs, fonts, measure);
    Filler filler(measured, text, wrap_width, lines);
    for (std::size_t begin = 0;;) {
        std::size_t feed = text.find('\n', begin);
        const std::size_t stop = feed == std::string_view::npos ? text.size() : feed;
        // A carriage return right before the break, or at the text's end, is left out of the line.
        const std::size_t end = stop > begin && text[stop - 1] == '\r' ? stop - 1 : stop;
        const auto b = static_cast<std::uint32_t>(begin);
        const auto e = static_cast<std::uint32_t>(end);
        if (wrap_width > 0)
            filler.paragraph(b, e);
        else
            lines.push_back(measured.line(b, e));
        // Tested after the line is added, so empty text gives one empty line and a closing line
        // feed adds one.
        if (feed == std::string_view::npos) break;
        begin = feed + 1;
    }
    return lines;
}

}  // namespace orlith_model::features
