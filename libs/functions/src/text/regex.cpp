/*
 * Tests, extracts and replaces text with RE2 patterns. Each function reads its arguments, gets a
 * compiled pattern through read_regex and runs it over the UTF-8 bytes of the text. Extraction and
 * replacement walk the matches with each_match, which fills a caller's group slots and then calls
 * back, so the callback must use the slots before the next search overwrites them. The groups are
 * views into the argument's text, which therefore has to stay alive until the results are built.
 */
#include "orlith_functions/text/regex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "orlith_functions/text/regex_template.h"
#include "orlith_functions/util.h"
#include "text/counts.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// Extraction of all matches stops at this many and returns those found so far; it is not an error.
constexpr std::size_t MAX_EXTRACTED = 1'000'000;

// case_sensitivity: absent or 0 matches case, 1 ignores it.
ErrorOr<bool> case_insensitive(std::span<const Arg> args, std::size_t i) {
    if (i >= args.size()) return false;
    const ErrorOr<std::int64_t> mode = util::int_(args, i);
    if (!mode) return mode.error();
    if (mode.value() != 0 && mode.value() != 1) return CellError::Value;
    return mode.value() == 1;
}

// The pattern of argument i compiled with the case flag of argument `case_at`.
ErrorOr<Regex> read_regex(std::span<const Arg> args, std::size_t i, std::size_t case_at) {
    const ErrorOr<SharedStr> pattern = util::text(args, i);
    if (!pattern) return pattern.error();
    const ErrorOr<bool> ci = case_insensitive(args, case_at);
    if (!ci) return ci.error();
    return build_regex(pattern.value(), ci.value());
}

// A group as a view of the text; a group that took no part is empty.
std::string_view view(const re2::StringPiece& piece) { return {piece.data(), piece.size()}; }

// Successive matches over the whole text (so ^ and \b see their context), each
// search from the previous end; an empty match where the previous match ended is
// skipped by one character. Calls f() with `groups` filled for each match until it
// returns false.
template <typename F>
void each_match(const RE2& re, std::string_view text, std::span<re2::StringPiece> groups, F&& f) {
    // The caller must pass at least one slot, because slot 0 supplies the bounds of the match. Its
    // pointer lies inside text, so subtracting the start gives a byte offset.
    const re2::StringPiece whole(text.data(), text.size());
    std::size_t pos = 0;
    std::optional<std::size_t> last_end;
    while (pos <= text.size()) {
        if (!re.Match(whole, pos, text.size(), RE2::UNANCHORED, groups.data(), static_cast<int>(groups.size())))
            return;
        const auto start = static_cast<std::size_t>(groups[0].data() - whole.data());
        const std::size_t end = start + groups[0].size();
        // For "a*" over "baac" the calls are for the empty match at 0, "aa" at 1 to 3, and the
        // empty match at 4. The empty match at 3 is passed over because "aa" ended there. Without
        // this test an empty match would be found at the same place forever.
        if (start == end && last_end == start) {
            if (start >= text.size()) return;
            pos = start;
            // Moves by a whole character, so that the next search does not start inside a UTF-8
            // sequence.
            advance(text, pos, 1);
            continue;
        }
        if (!f()) return;
        last_end = end;
        pos = end;
    }
}

std::vector<re2::StringPiece> group_slots(const RE2& re) {
    // Slot 0 is the whole match, and the capturing groups follow from slot 1.
    return std::vector<re2::StringPiece>(static_cast<std::size_t>(re.NumberOfCapturingGroups()) + 1);
}

std::vector<std::string_view> views(std::span<const re2::StringPiece> groups) {
    std::vector<std::string_view> out;
    out.reserve(groups.size());
    for (const re2::StringPiece& g : groups) out.push_back(view(g));
    return out;
}

}  // namespace

Result regextest(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<Regex> re = read_regex(args, 1, 2);
    if (!re) return re.error();
    const std::string_view t = text.value();
    // No slots are requested, since only whether a match exists matters here.
    return Value::boolean(re.value()->Match(re2::StringPiece(t.data(), t.size()), 0, t.size(), RE2::UNANCHORED,
                                            nullptr, 0));
}

Result regexextract(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<std::int64_t> mode = args.size() < 3 ? std::int64_t{0} : util::int_(args, 2);
    if (!mode) return mode.error();
    const ErrorOr<Regex> built = read_regex(args, 1, 3);
    if (!built) return built.error();
    const RE2& re = *built.value();
    const std::string_view t = text.value();

    // This mode returns whole matches in one column, one row each, and ignores capturing groups.
    if (mode.value() == 1) {
        re2::StringPiece whole[1];
        std::vector<Value> found;
        each_match(re, t, whole, [&] {
            found.push_back(Value::from(view(whole[0])));
            return found.size() < MAX_EXTRACTED;
        });
        if (found.empty()) return CellError::NA;
        // Read before the move, because the order in which call arguments are evaluated is not
        // fixed.
        const std::size_t rows = found.size();
        return util::array_val(rows, 1, std::move(found));
    }
    if (mode.value() != 0 && mode.value() != 2) return CellError::Value;
    // Mode 0 needs just the whole match, while mode 2 needs a slot for each group.
    std::vector<re2::StringPiece> groups = mode.value() == 2 ? group_slots(re) : std::vector<re2::StringPiece>(1);
    bool matched = false;
    each_match(re, t, groups, [&] {
        matched = true;
        return false;
    });
    if (!matched) return CellError::NA;
    // Reached by mode 0, and also by mode 2 when the pattern has no groups, which then yields the
    // whole match.
    if (groups.size() == 1) return Value::from(view(groups[0]));
    std::vector<Value> row;
    row.reserve(groups.size() - 1);
    for (std::size_t g = 1; g < groups.size(); ++g) row.push_back(Value::from(view(groups[g])));
    const std::size_t cols = row.size();
    return util::array_val(1, cols, std::move(row));
}

Result regexreplace(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<SharedStr> replacement = util::text(args, 2);
    if (!replacement) return replacement.error();
    const std::string tmpl = rewrite_replacement(replacement.value());
    const ErrorOr<std::int64_t> occurrence = args.size() < 4 ? std::int64_t{0} : util::int_(args, 3);
    if (!occurrence) return occurrence.error();
    const ErrorOr<Regex> built = read_regex(args, 1, 4);
    if (!built) return built.error();
    const RE2& re = *built.value();
    const std::string_view t = text.value();
    std::vector<re2::StringPiece> groups = group_slots(re);
    const std::int64_t k = occurrence.value();

    // The text up to each chosen match, its expansion, and the text after the last.
    std::string out;
    // Byte offset in t up to which the input has already been copied or replaced.
    std::size_t copied = 0;
    bool replaced = false;
    bool fits = true;
    // Works on the match now in groups, so it may run only from inside an each_match callback. It
    // returns false once the output is too long, which ends the walk.
    auto replace_current = [&] {
        replaced = true;
        const auto start = static_cast<std::size_t>(groups[0].data() - t.data());
        out.append(t.substr(copied, start - copied));
        // When the copied text alone is over the cap, the expansion is not tried.
        fits = out.size() <= MAX_JOIN_BYTES &&
               expand_replacement(tmpl, views(groups), re.NamedCapturingGroups(), out);
        copied = start + groups[0].size();
        return fits;
    };

    if (k == 0) {
        each_match(re, t, groups, replace_current);
    } else {
        std::uint64_t wanted = static_cast<std::uint64_t>(k);
        // A negative occurrence counts from the end, so a first pass counts the matches, with one
        // slot because the groups are not needed yet. With three matches, -1 gives wanted = 3 - 1
        // + 1 = 3 and -3 gives 1, while -4 returns the text unchanged.
        if (k < 0) {
            re2::StringPiece whole[1];
            std::uint64_t total = 0;
            each_match(re, t, whole, [&] {
                ++total;
                return true;
            });
            // |k| is at most 2^53, so negating it cannot overflow.
            const auto back = static_cast<std::uint64_t>(-k);
            if (back > total) return Value::from(text.value());
            wanted = total - back + 1;
        }
        std::uint64_t seen = 0;
        each_match(re, t, groups, [&] {
            // Earlier matches are left alone; they reach the output later as part of the text
            // before the chosen one.
            if (++seen < wanted) return true;
            replace_current();
            return false;
        });
    }
    // Checked first, since a replacement that did not fit leaves out incomplete.
    if (!fits) return CellError::Value;
    // Nothing matched, or the occurrence is beyond the last match.
    if (!replaced) return Value::from(text.value());
    out.append(t.substr(copied));
    return check_len(std::move(out));
}

}  // namespace orlith_functions::text
