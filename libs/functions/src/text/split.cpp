/*
 * Cuts text at delimiters, either to take the part before or after one match or to split it into a
 * padded grid. The text and delimiters are decoded to UTF-32 first, so offsets count code points,
 * not bytes. `find_matches` turns them into ordered ranges that do not overlap, which
 * `text_before_after` indexes and `split_by` uses to cut pieces. Those pieces are views, so the
 * decoded text has to outlive them; `textsplit` encodes them into values before it returns.
 */
#include "orlith_functions/text/split.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "orlith_core/num.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// The length of the longest delimiter that matches at `at`, 0 when none does.
std::size_t longest_at(std::u32string_view text, std::size_t at, std::span<const std::u32string> delims) {
    std::size_t best = 0;
    // The strict comparison also skips empty delimiters. `substr` shortens near the end of the
    // text, so a delimiter that would overrun it compares unequal. With "-" and "--" at the start
    // of "--b" the result is 2.
    for (const std::u32string& d : delims)
        if (d.size() > best && text.substr(at, d.size()) == d) best = d.size();
    return best;
}

bool has_non_empty(std::span<const std::u32string> delims) {
    return std::any_of(delims.begin(), delims.end(), [](const std::u32string& d) { return !d.empty(); });
}

Value text_value(std::u32string_view chars) { return Value::from(encode_all(chars)); }

// An argument left out of the call, or written as nothing: not a blank cell.
bool omitted(std::span<const Arg> args, std::size_t i) {
    return i >= args.size() || (args[i].value.is_empty() && !args[i].from_ref);
}

}  // namespace

// An array yields one delimiter per element, a single value a list of one. The first element that
// fails to convert ends the call with its error.
ErrorOr<std::vector<std::u32string>> delimiters(const Value& arg) {
    const util::ArrayArg array = util::as_array(arg);
    std::vector<std::u32string> out;
    out.reserve(array->data.size());
    for (const Value& element : array->data) {
        const ErrorOr<std::string> t = element.to_text();
        if (!t) return t.error();
        out.push_back(decode_all(t.value()));
    }
    return out;
}

std::vector<Match> find_matches(std::u32string_view text, std::span<const std::u32string> delims,
                                bool case_insensitive) {
    std::vector<Match> matches;
    // With no usable delimiter every position matches with zero width, both ends included: "ab"
    // gives {0,0}, {1,1} and {2,2}.
    if (!has_non_empty(delims)) {
        matches.reserve(text.size() + 1);
        for (std::size_t i = 0; i <= text.size(); ++i) matches.push_back({i, i});
        return matches;
    }
    std::u32string folded_text;
    std::vector<std::u32string> folded;
    if (case_insensitive) {
        // Matches are found in the folded copy but callers apply them to the original text, so
        // `fold` must keep one character for each character. Only offsets leave this function, so
        // the local copies may die with it.
        folded_text = fold(text);
        text = folded_text;
        for (const std::u32string& d : delims) folded.push_back(fold(d));
        delims = folded;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = longest_at(text, at, delims);
        if (length == 0) {
            ++at;
            continue;
        }
        matches.push_back({at, at + length});
        // Resuming past the match keeps ranges from overlapping: "aaa" with the delimiter "aa"
        // matches once, at {0,2}.
        at += length;
    }
    return matches;
}

std::vector<std::u32string_view> split_by(std::u32string_view text, std::span<const std::u32string> delims,
                                          bool case_insensitive) {
    // Needed before `find_matches`, which would otherwise cut at every position.
    if (!has_non_empty(delims)) return {text};
    std::vector<std::u32string_view> pieces;
    std::size_t from = 0;
    for (const Match& m : find_matches(text, delims, case_insensitive)) {
        pieces.push_back(text.substr(from, m.start - from));
        from = m.end;
    }
    // The tail is added even when empty, so n matches give n + 1 pieces: "a," becomes "a" and "".
    pieces.push_back(text.substr(from));
    return pieces;
}

Result text_before_after(std::span<const Arg> args, bool before) {
    const ErrorOr<SharedStr> t = util::text(args, 0);
    if (!t) return t.error();
    if (args.size() < 2) return CellError::Value;
    const ErrorOr<std::vector<std::u32string>> delims = delimiters(args[1].value);
    if (!delims) return delims.error();
    const ErrorOr<std::int64_t> instance = args.size() < 3 ? std::int64_t{1} : util::int_(args, 2);
    if (!instance) return instance.error();
    const ErrorOr<std::int64_t> mode = args.size() < 4 ? std::int64_t{0} : util::int_(args, 3);
    if (!mode) return mode.error();
    const ErrorOr<bool> match_end = util::opt_bool(args, 4, false);
    if (!match_end) return match_end.error();

    const std::u32string text = decode_all(t.value());
    const std::int64_t k = instance.value();
    // |k| is at most 2^53 here, so negating it cannot overflow.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
    // The floor of 1 lets instances 1 and -1 through for empty text. For "a-b" an instance of 4
    // exceeds the length and fails here.
    if (k == 0 || (mode.value() != 0 && mode.value() != 1) || magnitude > std::max<std::size_t>(text.size(), 1))
        return CellError::Value;

    std::vector<Match> matches = find_matches(text, delims.value(), mode.value() == 1);
    const std::size_t n = text.size();
    // Only the end that the count runs towards is added, so the numbering from the other side does
    // not shift. For "a-b" split at "-", instance 2 picks {3,3} and instance -2 picks {0,0}.
    if (match_end.value()) {
        // The ends of the text count as delimiters.
        if (k > 0 && (matches.empty() || matches.back().start != n)) matches.push_back({n, n});
        if (k < 0 && (matches.empty() || matches.front().start != 0)) matches.insert(matches.begin(), Match{0, 0});
    }
    if (magnitude > matches.size()) {
        if (args.size() < 6) return CellError::NA;
        return args[5].value.scalar();
    }
    // Negative instances count from the back: with two matches, -1 picks index 1 and -2 picks
    // index 0.
    const Match& m = k > 0 ? matches[magnitude - 1] : matches[matches.size() - magnitude];
    const std::u32string_view chars = text;
    return text_value(before ? chars.substr(0, m.start) : chars.substr(m.end));
}

Result textsplit(std::span<const Arg> args) {
    const ErrorOr<SharedStr> t = util::text(args, 0);
    if (!t) return t.error();
    // An omitted delimiter is no list at all; a blank cell is one empty delimiter.
    std::vector<std::u32string> lists[2];
    for (std::size_t i : {1, 2}) {
        if (omitted(args, i)) continue;
        ErrorOr<std::vector<std::u32string>> list = delimiters(args[i].value);
        if (!list) return list.error();
        lists[i - 1] = std::move(list).value();
    }
    const std::vector<std::u32string>& cols = lists[0];
    const std::vector<std::u32string>& rows = lists[1];
    // One list may lack a usable delimiter, as `split_by` then returns its input uncut, but not
    // both.
    if (!has_non_empty(cols) && !has_non_empty(rows)) return CellError::Value;
    const ErrorOr<bool> ignore_empty = util::opt_bool(args, 3, false);
    if (!ignore_empty) return ignore_empty.error();
    const ErrorOr<std::int64_t> mode = args.size() < 5 ? std::int64_t{0} : util::int_(args, 4);
    if (!mode) return mode.error();
    if (mode.value() != 0 && mode.value() != 1) return CellError::Value;
    const Value pad = omitted(args, 5) ? Value::error(CellError::NA) : args[5].value.scalar();

    const bool ci = mode.value() == 1;
    const std::u32string text = decode_all(t.value());
    std::vector<std::vector<std::u32string_view>> grid;
    std::size_t width = 1;
    for (std::u32string_view row : split_by(text, rows, ci)) {
        if (ignore_empty.value() && row.empty()) continue;
        std::vector<std::u32string_view> cells = split_by(row, cols, ci);
        if (ignore_empty.value()) {
            std::erase_if(cells, [](std::u32string_view c) { return c.empty(); });
            // A row left without cells would otherwise come out as a row of padding.
            if (cells.empty()) continue;
        }
        width = std::max(width, cells.size());
        grid.push_back(std::move(cells));
    }
    // Reached only when empties are ignored, since `split_by` gives at least one piece.
    if (grid.empty()) return CellError::Calc;
    // Checked before reserving, because one long row among many short ones can make the padded
    // grid far larger than the text.
    const std::optional<std::size_t> total = orlith_core::num::checked_mul(grid.size(), width);
    if (!total || *total > util::MAX_ARRAY_CELLS) return CellError::Num;

    std::vector<Value> values;
    values.reserve(*total);
    for (const std::vector<std::u32string_view>& cells : grid) {
        for (std::u32string_view c : cells) values.push_back(text_value(c));
        // "a,b;c" split at "," and ";" gives two rows of width 2, the second being "c" and one
        // pad. `width` is the longest row, so the subtraction cannot wrap.
        values.insert(values.end(), width - cells.size(), pad);
    }
    return util::array_val(grid.size(), width, std::move(values));
}

}  // namespace orlith_functions::text
