#pragma once

#include <span>
#include <string>
#include <string_view>

#include "orlith_model/features/rich_text.h"

namespace orlith_xlsx::write {

// The r elements of a text in runs (the content of an si, an is or a note's text):
// each run's rPr written again from what its properties parse as, else from its
// fields. Runs that do not fit the text give it as one plain t element.
std::string runs_xml(std::string_view text, std::span<const orlith_model::features::TextRun> runs);

}  // namespace orlith_xlsx::write
