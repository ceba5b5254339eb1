/*
 * Learns a text transformation from examples and runs it on new sources. learn splits the first
 * source into words, has build cover the first target with whole words, initials and literal text,
 * and accepts the candidate if Program::apply reproduces the target of every example. Candidates
 * that count words from the start are tried before those that count from the end. build and apply
 * must use the same word splitting and case mapping, or a candidate could fail on the very example
 * it was built from.
 */
#include <array>
#include <limits>

#include "letters.h"
#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/fill/flash.h"
#include "orlith_engine/cmd/fill/pattern.h"

namespace orlith_engine::fill {
namespace {

// The learner's bound: matches plus literal characters for one candidate.
constexpr int MAX_STEPS = 64;

bool is_ascii(std::string_view text) noexcept {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The bytes of the first character.
std::string_view first_char(std::string_view text) noexcept {
    std::size_t pos = 0;
    orlith_core::utf8::decode(text, pos);
    return text.substr(0, pos);
}

// ASCII text takes a shorter path with the same result as the full Unicode mapping.
std::string upper(std::string_view text) {
    return is_ascii(text) ? orlith_core::utf8::ascii_uppercase(text) : letters::to_upper(text);
}
std::string lower(std::string_view text) {
    return orlith_core::case_map::lower(text);
}

// Maps character by character, the first to upper case and the others to lower case: "mcDONALD"
// becomes "Mcdonald". The result can be longer than the input, since "ß" at the front becomes
// "SS".
std::string title(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        orlith_core::utf8::decode(text, pos);
        const std::string_view one = text.substr(at, pos - at);
        out += at == 0 ? upper(one) : lower(one);
    }
    return out;
}

// Every form the learner tries for one word, so each is mapped once per learn.
struct WordForms {
    // build casts the array position to Case, so both arrays must keep the order of the enum's
    // values.
    std::array<std::string, 4> whole;    // by Case
    std::array<std::string, 3> initial;  // Keep, Upper, Lower
};

std::vector<WordForms> forms_of(const std::vector<std::string>& words) {
    std::vector<WordForms> out;
    out.reserve(words.size());
    for (const std::string& word : words) {
        const std::string_view first = first_char(word);
        out.push_back({{word, upper(word), lower(word), title(word)},
                       {std::string(first), upper(first), lower(first)}});
    }
    return out;
}

// A piece that names the word at `w` in this candidate's counting.
std::int32_t index_of(std::size_t w, std::size_t n, bool from_end) {
    const auto at = static_cast<std::int32_t>(w);
    // Counted from the end, word 0 of 2 is -2 and word 1 is -1; apply adds the word count of its
    // own source to get back to a position.
    return from_end ? at - static_cast<std::int32_t>(n) : at;
}

// Covers the target greedily from the left. For the source "Ann Lee" and the target "A. Lee" the
// pieces are the initial of word 0, the literal ". " and word 1, which turn "Bob Ray" into "B.
// Ray".
Program build(const std::vector<WordForms>& words, std::string_view target, bool from_end) {
    Program program;
    std::string_view rest = target;
    // If the steps run out, the rest of the target stays uncovered; the candidate then yields a
    // shorter text and learn rejects it.
    for (int step = 0; step < MAX_STEPS && !rest.empty(); ++step) {
        std::size_t best_len = 0;
        Piece best = Piece::Literal{};
        for (std::size_t w = 0; w < words.size(); ++w) {
            for (std::size_t c = 0; c < words[w].whole.size(); ++c) {
                const std::string& form = words[w].whole[c];
                // Ties keep the earlier word and form.
                if (form.size() > best_len && rest.starts_with(form)) {
                    best_len = form.size();
                    best = Piece::Token{index_of(w, words.size(), from_end), static_cast<Case>(c)};
                }
            }
        }
        // Initials are tried when no whole word fits, and here the first match wins, not the
        // longest.
        for (std::size_t w = 0; w < words.size() && best_len == 0; ++w) {
            for (std::size_t c = 0; c < words[w].initial.size(); ++c) {
                const std::string& form = words[w].initial[c];
                if (!form.empty() && rest.starts_with(form)) {
                    best_len = form.size();
                    best = Piece::Initial{index_of(w, words.size(), from_end), static_cast<Case>(c)};
                    break;
                }
            }
        }
        // Nothing matched, so one whole character, not one byte, becomes literal text. It joins a
        // literal just before it, which keeps ". " a single piece.
        if (best_len == 0) {
            const std::string_view one = first_char(rest);
            best_len = one.size();
            auto* last = program.pieces.empty() ? nullptr : std::get_if<Piece::Literal>(&program.pieces.back());
            if (last) {
                last->text += one;
                rest.remove_prefix(best_len);
                continue;
            }
            best = Piece::Literal{std::string(one)};
        }
        program.pieces.push_back(std::move(best));
        rest.remove_prefix(best_len);
    }
    return program;
}

}  // namespace

std::string apply_case(std::string_view text, Case c) {
    switch (c) {
    case Case::Upper: return upper(text);
    case Case::Lower: return lower(text);
    case Case::Title: return title(text);
    case Case::Keep: break;
    }
    return std::string(text);
}

std::optional<std::string> Program::apply(std::string_view source) const {
    const std::vector<std::string> words = tokens(source);
    const auto n = static_cast<std::int64_t>(words.size());
    // The word a piece names, or null past either end.
    const auto word = [&](std::int32_t index) -> const std::string* {
        // The sum is taken in 64 bits. Index -1 with three words gives 2; index -3 with two words
        // gives -1, which is rejected below.
        const std::int64_t at = index >= 0 ? index : n + index;
        return at >= 0 && at < n ? &words[static_cast<std::size_t>(at)] : nullptr;
    };
    std::string out;
    for (const Piece& piece : pieces) {
        if (const auto* literal = std::get_if<Piece::Literal>(&piece)) {
            out += literal->text;
        } else if (const auto* token = std::get_if<Piece::Token>(&piece)) {
            const std::string* w = word(token->index);
            // One missing word fails the whole source, so no partly built text is returned.
            if (!w) return std::nullopt;
            out += apply_case(*w, token->case_);
        } else {
            const auto& initial = std::get<Piece::Initial>(piece);
            const std::string* w = word(initial.index);
            if (!w) return std::nullopt;
            out += apply_case(first_char(*w), initial.case_);
        }
    }
    return out;
}

std::optional<Program> learn(std::span<const Example> examples) {
    if (examples.empty()) return std::nullopt;
    const Example& first = examples.front();
    const std::vector<std::string> words = tokens(first.source);
    // Indexes are 32-bit; no cell text comes near that many words.
    if (words.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    const std::vector<WordForms> forms = forms_of(words);
    // "Ann Lee" and "Ann B Lee", both giving "Lee", show why two passes are needed: word 1 from
    // the start is "B" in the second source, while word -1 fits both.
    for (const bool from_end : {false, true}) {
        Program candidate = build(forms, first.target, from_end);
        bool fits = true;
        for (const Example& example : examples) {
            // An empty result differs from any target, so an example that lacks a named word also
            // rules the candidate out.
            if (candidate.apply(example.source) != example.target) {
                fits = false;
                break;
            }
        }
        if (fits) return candidate;
    }
    return std::nullopt;
}

}  // namespace orlith_engine::fill
