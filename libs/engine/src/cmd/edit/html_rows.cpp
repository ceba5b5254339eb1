/*
 * Reads the rows of the first table with any rows out of an HTML text. Scanner advances one text
 * run and one piece of markup at a time: text goes to the open cell if there is one, and row and
 * cell tags pass that cell to clip_html::finish before starting something new. Reading stops at
 * the end of the text, at unfinished markup, at a nested table or when a table with rows closes;
 * the rows gathered up to there are returned.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "orlith_core/decimal.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit/paste_text.h"

namespace orlith_engine::cmd::edit {
namespace {

using clip_html::HtmlRows;
using clip_html::PendingCell;

// Changes ASCII letters alone, so the bytes of longer UTF-8 characters pass through untouched.
char lowered(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The ">" ending the tag that starts at `from`, skipping quoted stretches; npos when none.
std::size_t tag_end(std::string_view html, std::size_t from) noexcept {
    std::size_t i = from;
    while (true) {
        // On a quote the search jumps behind the next quote of the same kind, so the first ">" in
        // <td title="a>b"> does not end the tag. A quote that is never closed gives npos.
        i = html.find_first_of("'\">", i);
        if (i == std::string_view::npos || html[i] == '>') return i;
        const std::size_t close = html.find(html[i], i + 1);
        if (close == std::string_view::npos) return close;
        i = close + 1;
    }
}

// The start of the next "</name" at or after `from`, ASCII case ignored.
std::size_t find_end_tag(std::string_view html, std::size_t from, std::string_view name) noexcept {
    for (std::size_t i = html.find("</", from); i != std::string_view::npos; i = html.find("</", i + 2)) {
        // "</" was found at i, so i + 2 is at most the length and substr cannot throw. Near the
        // end the piece is shorter than the name and does not match.
        const std::string_view rest = html.substr(i + 2, name.size());
        if (orlith_core::utf8::eq_ignore_ascii_case(rest, name)) return i;
    }
    return std::string_view::npos;
}

std::optional<double> recorded_number(std::string_view attrs) {
    // The second attribute is consulted when the first is absent, not when it is unreadable.
    auto written = clip_html::attr(attrs, "x:num");
    if (!written) written = clip_html::attr(attrs, "sdval");
    if (!written) return std::nullopt;
    const auto x = orlith_core::num::read_decimal(orlith_core::utf8::trim(*written));
    // Infinities and NaN count as no recorded number.
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

// Anything unusable means one column: "+3" gives 3, while "2x", "0" and an empty value give 1.
std::uint32_t column_span(std::string_view attrs) {
    const auto written = clip_html::attr(attrs, "colspan");
    if (!written) return 1;
    std::string_view digits = orlith_core::utf8::trim(*written);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return 1;
    std::uint64_t span = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 1;
        const auto times_ten = orlith_core::num::checked_mul<std::uint64_t>(span, 10);
        const auto digit = static_cast<std::uint64_t>(c - '0');
        const auto next = times_ten ? orlith_core::num::checked_add<std::uint64_t>(*times_ten, digit) : std::nullopt;
        if (!next) return 1;  // too large for 64 bits
        span = *next;
    }
    if (span == 0) return 1;
    // Limited before narrowing, so a huge span cannot be cut to a wrong small number by the cast.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(span, clip_html::MAX_ROW_CELLS));
}

// The scan over one HTML text: its position, the rows so far and the open cell.
class Scanner {
public:
    Scanner(std::string_view html, std::size_t width) : html_(html), width_(std::min<std::size_t>(width, clip_html::MAX_ROW_CELLS)) {}

    HtmlRows run() {
        while (step()) {
        }
        // Takes in a cell still open when the text ended without its closing tag. The rows are
        // then moved out, so a scanner serves one run.
        clip_html::finish(rows_, open_, width_);
        return std::move(rows_);
    }

private:
    // One text run and the markup after it; false when the reading ends.
    bool step() {
        const std::size_t lt = html_.find('<', pos_);
        // Without another "<" the rest of the text is still added before the reading ends.
        add_text(html_.substr(pos_, lt == std::string_view::npos ? std::string_view::npos : lt - pos_));
        if (lt == std::string_view::npos) return false;
        if (html_.substr(lt).starts_with("<!--")) {
            // The search begins behind the opening mark, so tags inside a comment are skipped
            // along with it.
            const std::size_t close = html_.find("-->", lt + 4);
            if (close == std::string_view::npos) return false;
            pos_ = close + 3;
            return true;
        }
        const std::size_t gt = tag_end(html_, lt + 1);
        if (gt == std::string_view::npos) return false;
        // Moved on before the tag is handled, because open_tag searches from here and may move it
        // further for style and script.
        pos_ = gt + 1;
        std::string_view inside = html_.substr(lt + 1, gt - lt - 1);
        const bool closing = inside.starts_with('/');
        while (inside.starts_with('/')) inside.remove_prefix(1);
        // The name ends at a slash or white space: "<br/>" gives "br", and "TD colspan=2" gives
        // "td" with the rest left as attributes. Decoding finds the length of each character so
        // that its bytes are copied together.
        std::size_t name_end = 0;
        std::string name;
        while (name_end < inside.size()) {
            std::size_t next = name_end;
            if (inside[name_end] == '/' || orlith_core::utf8::is_white_space(orlith_core::utf8::decode(inside, next)))
                break;
            for (; name_end < next; ++name_end) name += lowered(inside[name_end]);
        }
        return closing ? close_tag(name) : open_tag(name, inside.substr(name_end));
    }

    void add_text(std::string_view text) {
        // Text outside a cell is dropped.
        if (open_) open_->raw.append(text);
    }

    bool close_tag(std::string_view name) {
        // A closing row also finishes a cell that had no closing tag of its own.
        if (name == "td" || name == "th" || name == "tr") {
            clip_html::finish(rows_, open_, width_);
        } else if (name == "br") {
            add_text(" ");
        } else if (name == "table") {
            clip_html::finish(rows_, open_, width_);
            // A table that closed without rows is passed over, and the scan goes on to a later
            // one.
            if (!rows_.empty()) return false;
            in_table_ = false;
        }
        return true;
    }

    bool open_tag(std::string_view name, std::string_view attrs) {
        if (name == "tr" && in_table_) {
            clip_html::finish(rows_, open_, width_);
            rows_.emplace_back();
        } else if ((name == "td" || name == "th") && in_table_) {
            clip_html::finish(rows_, open_, width_);
            // A cell that comes before any row tag gets a row of its own. When the row is already
            // full no cell is opened, so the text that follows is dropped.
            if (rows_.empty()) rows_.emplace_back();
            // A row holds no more columns than the pasted table has.
            if (clip_html::row_width(rows_.back()) < width_)
                open_ = PendingCell{recorded_number(attrs), {}, column_span(attrs)};
        } else if (name == "br") {
            // Keeps words on both sides of the break apart: "a<br>b" reads as "a b".
            add_text(" ");
        } else if (name == "table") {
            if (in_table_) return false;  // nested tables are not read
            in_table_ = true;
        } else if (name == "style" || name == "script") {
            // Jumps over the content, so style rules and script code are not taken for cell text
            // or tags.
            const std::size_t end = find_end_tag(html_, pos_, name);
            if (end == std::string_view::npos) return false;
            pos_ = end;  // read next as the closing tag
        }
        return true;
    }

    std::string_view html_;
    std::size_t width_;
    std::size_t pos_ = 0;
    HtmlRows rows_;
    // Empty between cells, which is how add_text knows to ignore text.
    std::optional<PendingCell> open_;
    bool in_table_ = false;
};

}  // namespace

clip_html::HtmlRows html_rows(std::string_view html, std::size_t width) { return Scanner(html, width).run(); }

}  // namespace orlith_engine::cmd::edit
