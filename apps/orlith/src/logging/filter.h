#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/log.h"

namespace orlith::logging {

using orlith_core::log::Level;

// The text used when the environment gives none: warnings of every library,
// info of everything whose target begins with "orlith".
inline constexpr std::string_view DEFAULT_FILTER = "warn,orlith*=info";

// Which level each target may log at, from a text such as "warn,orlith*=info".
struct Filter {
    Level default_level = Level::Error;
    // Longest name first, of equally long names the later given first, so
    // the first rule that matches is the one that counts.
    std::vector<std::pair<std::string, Level>> rules;

    static Filter parse(std::string_view text);
    // The variable's value when present, valid UTF-8 and not only white space;
    // else DEFAULT_FILTER.
    static Filter from_environment(const char* value);

    Level level_for(std::string_view target) const;
    // The highest level of the default and every rule.
    Level max_level() const;
};

std::optional<Level> parse_level(std::string_view name);

}  // namespace orlith::logging
