/*
 * Renders a section by copying its tokens in order, with the number in General style at a General
 * token or the given text at an At token. The first fill token is noted with its byte offset in
 * the text.
 */
#include <algorithm>

#include "orlith_numfmt/decimal.h"
#include "orlith_numfmt/render.h"

namespace orlith_numfmt::render {

using parse::Tok;

namespace {

constexpr std::size_t MAX_GENERAL_WIDTH = 11;

void record_fill(Out& out, const Tok& t) {
    if (!out.fill) out.fill = Fill{t.ch, out.text.size()};
}

}  // namespace

void Out::prepend(std::string_view s) {
    text.insert(0, s);
    // The fill offset points into the text, so it moves with it.
    if (fill) fill->offset += s.size();
}

Out render_general(const parse::Section& section, std::size_t w, double x) {
    Out out;
    for (const Tok& t : section.toks) {
        if (t.kind == Tok::Fill) {
            record_fill(out, t);
        } else if (t.kind == Tok::General) {
            // When nothing fits, a run of 1 to 11 hashes stands in, following w.
            if (auto text = decimal::format_general_fit(x, w)) out.text += *text;
            else out.text.append(std::clamp<std::size_t>(w, 1, MAX_GENERAL_WIDTH), '#');
        } else {
            t.append_literal_text(out.text);
        }
    }
    return out;
}

Out render_text(const parse::Section& section, std::string_view text) {
    Out out;
    for (const Tok& t : section.toks) {
        if (t.kind == Tok::Fill) record_fill(out, t);
        else if (t.kind == Tok::At) out.text += text;
        else t.append_literal_text(out.text);
    }
    return out;
}

}  // namespace orlith_numfmt::render
