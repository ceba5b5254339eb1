/*
 * Cuts, measures, searches and rewrites text by character position, although the text is stored as
 * UTF-8 bytes. The slicing functions turn character counts into byte offsets with advance and then
 * cut with substr. find_impl reports positions in characters, counted from 1, and substitute can
 * work on bytes alone. Results that may outgrow their input pass through check_len.
 */
#include "orlith_functions/text/extract.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_functions/text/helpers.h"
#include "orlith_functions/util.h"
#include "orlith_functions/wildcard.h"
#include "text/counts.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

Result left(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<double> n = util::opt_num(args, 1, 1);
    if (!n) return n.error();
    // Tested before truncation, so -0.5 is an error while 0.5 takes no characters.
    if (n.value() < 0) return CellError::Value;
    const std::string_view t = text.value();
    std::size_t end = 0;
    // advance stops at the end of the text, so a count beyond the length returns all of it.
    advance(t, end, clamped_count(n.value()));
    return Value::from(t.substr(0, end));
}

Result right(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<double> n = util::opt_num(args, 1, 1);
    if (!n) return n.error();
    if (n.value() < 0) return CellError::Value;
    const std::string_view t = text.value();
    const std::size_t k = clamped_count(n.value());
    // Without this exit, k = 0 would index one past the end of starts below.
    if (k == 0) return Value::from("");
    // Where each character starts, so the last k are found in one decoding pass.
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < t.size();) {
        starts.push_back(pos);
        orlith_core::utf8::decode(t, pos);
    }
    // Also covers the empty text, where starts has no entries.
    if (k >= starts.size()) return Value::from(text.value());
    // For "naïve" and k = 2 the starts are 0, 1, 2, 4, 5, as ï takes two bytes; entry 5 - 2 = 3 is
    // byte 4, which gives "ve".
    return Value::from(t.substr(starts[starts.size() - k]));
}

Result mid(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<double> start = util::num(args, 1);
    if (!start) return start.error();
    if (start.value() < 1) return CellError::Value;
    const ErrorOr<double> n = util::num(args, 2);
    if (!n) return n.error();
    if (n.value() < 0) return CellError::Value;
    const std::string_view t = text.value();
    std::size_t begin = 0;
    // The start is at least 1 here, so the subtraction cannot wrap. A start of 2.9 truncates to 2
    // and skips one character; a start past the end leaves begin at the end and the result empty.
    advance(t, begin, clamped_count(start.value()) - 1);
    std::size_t end = begin;
    advance(t, end, clamped_count(n.value()));
    return Value::from(t.substr(begin, end - begin));
}

Result len(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    std::size_t end = 0;
    // The limit is never reached, so advance runs to the end and its return value is the length in
    // characters.
    return Value::number(static_cast<double>(advance(text.value(), end, SIZE_MAX)));
}

Result replace(std::span<const Arg> args) {
    const ErrorOr<SharedStr> old_text = util::text(args, 0);
    if (!old_text) return old_text.error();
    const ErrorOr<double> start = util::num(args, 1);
    if (!start) return start.error();
    if (start.value() < 1) return CellError::Value;
    const ErrorOr<double> n = util::num(args, 2);
    if (!n) return n.error();
    if (n.value() < 0) return CellError::Value;
    const ErrorOr<SharedStr> new_text = util::text(args, 3);
    if (!new_text) return new_text.error();
    const std::string_view t = old_text.value();
    std::size_t head = 0;
    // The bytes from head to tail are what gets replaced: "abcdef" with start 3, count 2 and "X"
    // gives "abXef". A count of 0 inserts, and a start past the end appends.
    advance(t, head, clamped_count(start.value()) - 1);
    std::size_t tail = head;
    advance(t, tail, clamped_count(n.value()));
    std::string out;
    out.reserve(head + new_text.value().view().size() + (t.size() - tail));
    out.append(t.substr(0, head)).append(new_text.value().view()).append(t.substr(tail));
    return check_len(std::move(out));
}

// Finds one text in another from a given character position, either literally or, with wildcards
// set, through the wildcard matcher.
Result find_impl(std::span<const Arg> args, bool wildcards) {
    const ErrorOr<SharedStr> find_text = util::text(args, 0);
    if (!find_text) return find_text.error();
    const ErrorOr<SharedStr> within_text = util::text(args, 1);
    if (!within_text) return within_text.error();
    const ErrorOr<double> start = util::opt_num(args, 2, 1);
    if (!start) return start.error();
    const std::string_view needle = find_text.value();
    const std::string_view within = within_text.value();
    // SEARCH's matcher decodes the text itself; FIND compares decoded runs.
    const std::u32string chars = wildcards ? std::u32string() : decode_all(within);
    const std::size_t length = wildcards ? orlith_core::utf8::count_chars(within) : chars.size();
    // Compared before truncation: 3.5 is past a 3-character text.
    if (start.value() < 1 || start.value() > static_cast<double>(std::max<std::size_t>(length, 1)))
        return CellError::Value;
    const std::size_t s = clamped_count(start.value());
    // An empty needle matches where the search starts. The length test above counts an empty text
    // as one character long, so start 1 is accepted there and gives 1.
    if (needle.empty()) return Value::number(static_cast<double>(s));
    if (wildcards) {
        // The matcher counts characters from 0, so the start goes in less one and the match comes
        // back plus one.
        const std::optional<std::size_t> at = criteria::wildcard_find(needle, within, s - 1);
        if (!at) return CellError::Value;
        return Value::number(static_cast<double>(*at + 1));
    }
    // Searching decoded characters makes the index a character position: "a" in "éa" is at index 1
    // and reported as 2, though its byte offset is 2.
    const std::size_t at = std::u32string_view(chars).find(decode_all(needle), s - 1);
    if (at == std::u32string_view::npos) return CellError::Value;
    return Value::number(static_cast<double>(at + 1));
}

Result substitute(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<SharedStr> old_text = util::text(args, 1);
    if (!old_text) return old_text.error();
    const ErrorOr<SharedStr> new_text = util::text(args, 2);
    if (!new_text) return new_text.error();
    const std::string_view t = text.value();
    const std::string_view from = old_text.value();
    const std::string_view to = new_text.value();
    // An empty search text would match at the same offset forever in the loops below.
    if (from.empty()) return Value::from(text.value());
    // Byte search finds exactly the character matches: a UTF-8 sequence never
    // starts inside another character.
    const bool one_instance = args.size() > 3 && (!args[3].value.is_empty() || args[3].from_ref);
    // An omitted or empty fourth argument means every match is replaced, but a reference to an
    // empty cell still counts as an instance given.
    if (one_instance) {
        const ErrorOr<double> instance = util::num(args, 3);
        if (!instance) return instance.error();
        if (instance.value() < 1) return CellError::Value;
        const double k = std::trunc(instance.value());
        std::size_t at = t.find(from);
        // Each search resumes after the whole previous match, so matches do not overlap: in "aaaa"
        // the second "aa" is at byte 2. A k beyond the number of matches ends at npos and returns
        // the text unchanged.
        for (double seen = 1; at != std::string_view::npos && seen < k; ++seen) at = t.find(from, at + from.size());
        if (at == std::string_view::npos) return Value::from(text.value());
        std::string out;
        out.reserve(t.size() - from.size() + to.size());
        out.append(t.substr(0, at)).append(to).append(t.substr(at + from.size()));
        return check_len(std::move(out));
    }
    // Counts the matches first, so the size of the result is known before memory is reserved for
    // it.
    std::size_t count = 0;
    for (std::size_t at = t.find(from); at != std::string_view::npos; at = t.find(from, at + from.size())) ++count;
    // Only a longer replacement can grow the text. The estimate is made in double because the
    // product could wrap in size_t.
    if (to.size() > from.size() &&
        static_cast<double>(count) * static_cast<double>(to.size() - from.size()) + static_cast<double>(t.size()) >
            static_cast<double>(MAX_JOIN_BYTES))
        return CellError::Value;
    std::string out;
    // Adding before subtracting keeps the unsigned sum from dropping below zero on the way.
    out.reserve(t.size() + count * to.size() - count * from.size());
    std::size_t done = 0;
    // The search moves on through the source text from done, so inserted text is not searched
    // again: replacing "a" by "aa" in "aaa" gives six letters and stops.
    for (std::size_t at = t.find(from); at != std::string_view::npos; at = t.find(from, done)) {
        out.append(t.substr(done, at - done)).append(to);
        done = at + from.size();
    }
    out.append(t.substr(done));
    return check_len(std::move(out));
}

Result exact(std::span<const Arg> args) {
    const ErrorOr<SharedStr> a = util::text(args, 0);
    if (!a) return a.error();
    const ErrorOr<SharedStr> b = util::text(args, 1);
    if (!b) return b.error();
    // Compares bytes, so case counts, and an accented letter differs from the same letter written
    // with a combining mark.
    return Value::boolean(a.value().view() == b.value().view());
}

}  // namespace orlith_functions::text
