#include "orlith_model/features/rich_text.h"

namespace orlith_model::features {

void RichTexts::add(const orlith_core::SharedStr& text, std::vector<TextRun> runs) {
    std::uint64_t total = 0;
    for (const TextRun& run : runs) total += run.length;
    if (text.empty() || runs.empty() || total != text.size()) return;
    by_text_.insert_or_assign(text.data(), std::make_pair(text, std::move(runs)));
}

const std::vector<TextRun>* RichTexts::find(const orlith_core::SharedStr& text) const noexcept {
    if (text.empty()) return nullptr;
    const auto found = by_text_.find(text.data());
    return found == by_text_.end() ? nullptr : &found->second.second;
}

}  // namespace orlith_model::features
