#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_model/features/rich_text.h"

namespace orlith_model::features {

// One child of a run's rPr element: its name ("b", "color", "rFont", ...) and its
// attributes in order, the values decoded.
struct RunProperty {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    bool operator==(const RunProperty&) const = default;
};

// The children of `text` when it is exactly one rPr element holding only the empty
// elements a run's formatting has, each with its own attributes and values of their
// kind; none for anything else (other markup, text, a value out of its kind, a
// character XML cannot carry). Only what parses so is ever written into a part.
std::optional<std::vector<RunProperty>> parse_run_properties(std::string_view text);

// Whether the runs' lengths add up to the text's and each run starts and ends on a
// character boundary.
bool runs_fit(std::string_view text, std::span<const TextRun> runs) noexcept;

}  // namespace orlith_model::features
