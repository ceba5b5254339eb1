#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::format {

// The rows of the cell formatting commands, in table order.
std::vector<CommandSpec> specs();

// The estimated width in pixels at 100% zoom of a text in a font of `size`
// points, from a fixed width per character; autofit, row refit and pivot
// refresh all measure with it so that they agree.
float approx_text_width(std::string_view text, bool bold, float size) noexcept;

// The number-format code of a category name ("Currency", "Short Date", ...),
// matched exactly; any other text is taken as a code and given back unchanged.
std::string format_code_for(std::string_view name);

}  // namespace orlith_engine::cmd::format
