#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/widgets/messages.h"

namespace orlith_ui::widgets {

// The parts one after another, each as the language words it.
std::string notice_text(std::span<const NoticePart> parts, i18n::Language language);

// A notice of these parts, its text their English.
Notice notice_of(std::vector<NoticePart> parts, bool warning,
                 std::optional<std::pair<std::string, std::string>> action = std::nullopt);

}  // namespace orlith_ui::widgets
