#include "orlith_ui/refusal_message.h"

namespace orlith_ui {

std::optional<Message> refusal_message(const orlith_engine::cmd::data::Refusal& refusal) {
    if (refusal.rule.error_style != orlith_model::features::ErrorStyle::Stop) return std::nullopt;
    return Message{refusal.rule.error_title.empty() ? "Plenara Zarara" : refusal.rule.error_title, refusal.message};
}

}  // namespace orlith_ui
