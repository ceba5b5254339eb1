#pragma once

#include "orlith_numfmt/render.h"

namespace orlith_numfmt::render::detail {

// One render_number call's per-token state.
struct Work {
    explicit Work(std::size_t n) : outputs(n), lead_ins(n), replacements(n) {}
    TokenOutputs outputs;
    TokenOutputs lead_ins;
    Replacements replacements;
};

// Joins the tokens' lead-ins and outputs into the result text.
void assemble(const parse::Section& section, const Work& work, Out& out);

void render_fraction(const parse::Section& section, double x, Work& work);

}  // namespace orlith_numfmt::render::detail
