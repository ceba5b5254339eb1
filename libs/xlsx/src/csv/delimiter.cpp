/*
 * Guesses the delimiter from the start of the text. It counts the candidates outside quotes line
 * by line, folds the counts into a minimum and a total for each, and ranks the candidates by
 * these. The scan stops after a set number of characters or counted lines, so a huge file costs no
 * more than a small one.
 */
#include "delimiter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "chars.h"

namespace orlith_xlsx::csv {

namespace {

constexpr std::size_t SCAN_CHARS = 65'536;
constexpr unsigned SCAN_LINES = 20;
constexpr std::array<char32_t, 3> CANDIDATES = {',', ';', '\t'};

struct Tally {
    // Starts at the maximum so that the first counted line sets it.
    std::uint64_t min = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t total = 0;
};

}  // namespace

// Lines end at line feeds only here, though the parser also ends records at a lone CR.
char32_t choose_delimiter(std::string_view text, char32_t quote) noexcept {
    std::array<Tally, 3> tallies{};
    std::array<std::uint64_t, 3> line{};
    unsigned lines = 0;
    bool in_quotes = false;
    bool has_char = false;  // the line holds something besides carriage returns
    const auto count_line = [&] {
        for (std::size_t i = 0; i < CANDIDATES.size(); ++i) {
            tallies[i].min = std::min(tallies[i].min, line[i]);
            tallies[i].total += line[i];
        }
        ++lines;
    };
    std::size_t pos = 0;
    for (std::size_t chars = 0; pos < text.size() && chars < SCAN_CHARS && lines < SCAN_LINES; ++chars) {
        const char32_t c = next_char(text, pos);
        if (c == quote) {
            // A doubled quote flips this twice and so changes nothing.
            in_quotes = !in_quotes;
        } else if (c == '\n' && !in_quotes) {
            // Blank lines aren't counted: their zeros would rule out every candidate.
            if (has_char) count_line();
            has_char = false;
            line = {};
            continue;
        } else if (!in_quotes) {
            for (std::size_t i = 0; i < CANDIDATES.size(); ++i) line[i] += c == CANDIDATES[i];
        }
        has_char |= c != '\r';
    }
    if (has_char && lines < SCAN_LINES) count_line();

    char32_t best = ',';
    std::optional<Tally> best_tally;
    for (std::size_t i = 0; i < CANDIDATES.size(); ++i) {
        const Tally& t = tallies[i];
        // For the lines "a;b,c" and "d;e" the comma has a minimum of 0 and drops out, and the
        // semicolon wins with 1. On a full tie the earlier candidate stays.
        if (lines == 0 || t.min == 0) continue;
        if (!best_tally || t.min > best_tally->min || (t.min == best_tally->min && t.total > best_tally->total)) {
            best = CANDIDATES[i];
            best_tally = t;
        }
    }
    return best;
}

}  // namespace orlith_xlsx::csv
