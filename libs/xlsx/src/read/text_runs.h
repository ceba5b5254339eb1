#pragma once

#include <span>
#include <vector>

#include "orlith_model/features/rich_text.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::read {

// The runs of a rich-text container (si or is) over its decoded text; none when it has
// no run, or when an escape spans two runs so that the pieces do not add up.
std::vector<orlith_model::features::TextRun> text_runs(const xml::El& container,
                                                       std::span<const std::uint32_t> palette);

// Keeps the container's runs with the text read from it, when it has runs that cover it
// (a text cut to the cell limit keeps none).
void keep_runs(Ctx& ctx, const orlith_core::SharedStr& text, const xml::El& container);

}  // namespace orlith_xlsx::read
