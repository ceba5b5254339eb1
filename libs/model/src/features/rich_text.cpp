/*
 * Resolves the font of a text run and keeps formatted runs for shared strings. Runs are checked
 * against their text when added, so the ones found later cover it exactly.
 */
#include "orlith_model/features/rich_text.h"

#include <cmath>

#include "orlith_core/bidi.h"
#include "orlith_model/features/run_properties.h"

namespace orlith_model::features {

style::Font run_font(const TextRun& run, const style::Font& cell) {
    style::Font font = cell;
    font.bold = run.bold.value_or(cell.bold);
    font.italic = run.italic.value_or(cell.italic);
    font.underline = run.underline.value_or(cell.underline);
    font.strike = run.strike.value_or(cell.strike);
    // A missing, non-finite or non-positive size leaves the cell's size in place.
    if (run.size && std::isfinite(*run.size) && *run.size > 0) font.size = *run.size;
    if (!run.font.empty()) font.name = run.font;
    if (run.color) font.color = *run.color;
    return font;
}

void RichTexts::add(const orlith_core::SharedStr& text, std::vector<TextRun> runs) {
    if (text.empty() || runs.empty() || !runs_fit(text.view(), runs)) return;
    // The key is the string's data pointer, not its characters; the string is kept beside its
    // runs.
    by_text_.insert_or_assign(text.data(), std::make_pair(text, std::move(runs)));
}

const std::vector<TextRun>* RichTexts::find(const orlith_core::SharedStr& text) const noexcept {
    if (text.empty()) return nullptr;
    const auto found = by_text_.find(text.data());
    return found == by_text_.end() ? nullptr : &found->second.second;
}

const std::vector<TextRun>* RichTexts::find_shown(const orlith_core::value::Value& value,
                                                  std::string_view shown) const noexcept {
    if (!value.is_text()) return nullptr;
    const auto* runs = find(value.as_text());
    // Run lengths count bytes of the stored text, so they apply only if the same text is shown.
    // Text with right-to-left characters gets no runs.
    if (runs == nullptr || value.as_text().view() != shown || orlith_core::bidi::has_rtl(shown)) return nullptr;
    return runs;
}

}  // namespace orlith_model::features
