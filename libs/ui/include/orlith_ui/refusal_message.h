#pragma once

#include <optional>

#include "orlith_engine/cmd/data.h"
#include "orlith_ui/widgets/messages.h"

namespace orlith_ui {

// The message box that a stop-style refusal shows, titled with the rule's error
// title or "Plenara Zarara"; nothing for a warning or information, which commits.
std::optional<Message> refusal_message(const orlith_engine::cmd::data::Refusal& refusal);

}  // namespace orlith_ui
