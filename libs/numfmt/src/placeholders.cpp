/*
 * Distributes digits over the placeholder tokens of a number section and blanks tokens that should
 * show nothing. Results go into per-token slots, indexed like the token list, which the number
 * renderer later joins in order. Placeholders are named by their token index, so the literals
 * between them stay in place.
 */
#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_numfmt/render.h"
#include "render_work.h"

namespace orlith_numfmt::render {

using parse::Tok;

std::vector<std::size_t> digit_indices(const std::vector<Tok>& toks, std::size_t start, std::size_t end) {
    std::vector<std::size_t> indices;
    detail::collect_digit_indices(toks, start, end, indices);
    return indices;
}

// Fills from the right, one digit to a placeholder. Digits 1234567 in four grouped placeholders
// give 7, 6 and 5 to the last three; the first takes 1234 at positions 6 to 3 and becomes
// "1,234,", so the joined text is 1,234,567.
void fill_int(const std::vector<Tok>& toks, const std::vector<std::size_t>& placeholders, std::string_view digits,
              bool group, bool zero_last, TokenOutputs& outputs) {
    std::size_t remaining = digits.size();
    std::size_t count = 0;  // positions emitted so far, counted from the right
    for (std::size_t k = placeholders.size(); k-- > 0;) {
        const std::size_t index = placeholders[k];
        const char32_t placeholder = toks[index].ch;
        std::string& out = outputs[index];
        out.clear();
        // A position counted c > 0, c a multiple of 3, has the separator on its right.
        const auto emit = [&](char c, char separator, std::size_t position) {
            out.push_back(c);
            if (group && position > 0 && position % 3 == 0) out.push_back(separator);
        };
        if (remaining > 0) {
            const std::size_t take = k == 0 ? remaining : 1;  // the leftmost takes the rest
            for (std::size_t j = 0; j < take; ++j) emit(digits[remaining - take + j], ',', count + take - 1 - j);
            remaining -= take;
            count += take;
        } else if (placeholder == '0' || (k + 1 == placeholders.size() && zero_last)) {
            // The padding zero counts as a position, so 12 under 0,000 shows 0,012. zero_last
            // forces a digit in the rightmost place even for #.
            emit('0', ',', count++);
        } else if (placeholder == '?') {
            // A blank also takes the separator's place, which keeps columns aligned.
            emit(' ', ' ', count++);
        }
    }
}

void detail::show_unfilled(char32_t placeholder, std::string& out) {
    out.clear();
    if (placeholder == '0') out.push_back('0');
    if (placeholder == '?') out.push_back(' ');
}

// With spaces set, blanked tokens keep their width; otherwise they vanish. Literals go to
// replacements, since the tokens themselves are const.
void blank_range(const std::vector<Tok>& toks, std::size_t first, std::size_t end, bool spaces, TokenOutputs& outputs,
                 Replacements& replacements) {
    for (std::size_t i = first; i < end && i < toks.size(); ++i) {
        const Tok& t = toks[i];
        switch (t.kind) {
            case Tok::Digit:
            case Tok::Slash: outputs[i].assign(spaces ? 1 : 0, ' '); break;
            case Tok::Denom: outputs[i].assign(spaces ? t.text.size() : 0, ' '); break;
            // Blanks stand in for each character of the literal text.
            case Tok::Lit: {
                std::string blank;
                if (spaces) {
                    for (std::size_t pos = 0; pos < t.text.size();) {
                        orlith_core::utf8::decode(t.text, pos);
                        blank.push_back(' ');
                    }
                }
                replacements[i] = std::move(blank);
                break;
            }
            default: break;
        }
    }
}

}  // namespace orlith_numfmt::render
