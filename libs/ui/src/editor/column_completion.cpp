/*
 * Finds the one text in a column that a partly typed entry could complete to, and works out which
 * part of it is still to be typed. The search walks up from the edited row and then down, feeding
 * each value to one matcher shared by both directions, so texts above and below compete for the
 * same answer. Matching ignores case, and two different candidates cancel the completion.
 */
#include "orlith_ui/editor/column_completion.h"

#include <algorithm>

#include "orlith_core/addr.h"
#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"

namespace orlith_ui::editor {

namespace {

using orlith_core::value::Value;

// Caps the cells read in each direction, so one call probes at most 10000 of them.
constexpr std::uint32_t ROWS_PER_DIRECTION = 5000;

// True for digits, minus signs and points in any arrangement: "-1.5" and "1-2" both count, and
// neither gets a completion.
bool is_numeral(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); });
}

bool is_ascii(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Gathers the matches of the column's texts, one row at a time.
class ColumnMatch {
public:
    explicit ColumnMatch(std::string typed) : typed_(std::move(typed)) {}

    // One row's value; false when the scan in this direction ends there (at a
    // blank, or once the completion is ambiguous).
    bool probe(const Value& value) {
        if (value.is_empty() || ambiguous_) return false;
        // Numbers and other values that are not text are stepped over; they neither match nor end
        // the scan.
        if (!value.is_text()) return true;
        const std::string_view text = value.as_text().view();
        // Lower-casing never shortens ASCII, and the typed text needs this many bytes.
        if (is_ascii(text) && !prefix_ascii(text)) return true;
        std::string folded = orlith_core::case_map::lower(text);
        // The size test also drops a text equal to the typed one, which has nothing left to add.
        if (folded.size() <= typed_.size() || !folded.starts_with(typed_)) return true;
        if (!found_) {
            found_ = std::string(text);
            found_folded_ = std::move(folded);
        } else if (folded != found_folded_) {
            // Texts that differ only in case fold alike and keep the first spelling found. With
            // "par" typed, "Paris" and "PARIS" give "Paris", while a further "Parma" makes it
            // ambiguous.
            ambiguous_ = true;
        }
        return true;
    }

    std::optional<std::string> result() && {
        if (ambiguous_) return std::nullopt;
        return std::move(found_);
    }

private:
    // Cheap rejection for ASCII cell texts, without building their lower case.
    bool prefix_ascii(std::string_view text) const noexcept {
        if (text.size() <= typed_.size()) return false;
        for (std::size_t i = 0; i < typed_.size(); ++i)
            if (orlith_core::utf8::ascii_lower(text[i]) != typed_[i]) return false;
        return true;
    }

    std::string typed_;
    std::optional<std::string> found_;
    std::string found_folded_;
    bool ambiguous_ = false;
};

}  // namespace

std::optional<std::string> column_completion(const orlith_model::sheet::Sheet& sheet, std::uint32_t row,
                                             std::uint32_t col, std::string_view typed) {
    if (typed.empty() || typed.front() == '=' || is_numeral(typed)) return std::nullopt;
    ColumnMatch match(orlith_core::case_map::lower(typed));
    // The row steps before the read, so the edited cell itself is skipped: from row 3 the rows
    // read are 2, 1 and 0.
    for (std::uint32_t r = row, n = 0; r > 0 && n < ROWS_PER_DIRECTION; ++n)
        if (!match.probe(sheet.value(--r, col))) break;
    // If the upward pass was ambiguous, the first probe here returns false and this loop ends
    // after one read.
    for (std::uint32_t r = row, n = 0; r < orlith_core::addr::MAX_ROW && n < ROWS_PER_DIRECTION; ++n)
        if (!match.probe(sheet.value(++r, col))) break;
    return std::move(match).result();
}

// Lengths are compared in characters, since a change of case can change the number of bytes. "pa"
// typed against "Paris" leaves "ris"; a completion with fewer characters than the typed text gives
// null.
std::optional<std::string_view> completion_rest(std::string_view completion, std::string_view typed) noexcept {
    const std::size_t typed_chars = orlith_core::utf8::count_chars(typed);
    const std::string_view covered = orlith_core::utf8::first_chars(completion, typed_chars);
    if (orlith_core::utf8::count_chars(covered) < typed_chars) return std::nullopt;
    return completion.substr(covered.size());
}

}  // namespace orlith_ui::editor
