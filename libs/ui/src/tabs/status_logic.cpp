#include "orlith_ui/tabs/status_logic.h"

#include <algorithm>
#include <string>

#include "orlith_engine/display.h"
#include "orlith_engine/doc_state.h"
#include "i18n/fill.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_ui::tabs {

std::uint32_t zoom_in(std::uint32_t zoom) { return std::min<std::uint32_t>(400, zoom / 10 * 10 + 10); }

std::uint32_t zoom_out(std::uint32_t zoom) {
    const std::uint32_t up = (zoom + 9) / 10 * 10;
    return std::max<std::uint32_t>(10, up < 10 ? 0 : up - 10);
}

std::vector<StatusNote> status_notes(const orlith_engine::DocState* doc, bool clipboard_holds_range, bool entry_open) {
    std::vector<StatusNote> notes;
    if (doc == nullptr) return notes;
    const auto& wb = *doc->wb;
    if (wb.vba_project) notes.push_back({"Macros preserved (not executed)", true, false});
    // Cells left by a stop wait as a manual workbook's do.
    if (wb.calc.mode == orlith_model::workbook::CalcMode::Manual || doc->calc.held())
        notes.push_back({"Calculate", false, true});
    if (doc->calculating())
        notes.push_back({"Calculating ({n}%)", false, true,
                         static_cast<std::uint64_t>(std::max(0.0, doc->calc.progress() * 100))});
    if (!doc->calc.circular.empty()) {
        const auto& first = doc->calc.circular.front();
        const auto* sheet = wb.sheet(first.sheet);
        notes.push_back({"Circular References: " + (sheet != nullptr ? sheet->name : std::string()) + "!" +
                             first.cell.a1(),
                         true, false});
    }
    if (clipboard_holds_range && !entry_open)
        notes.push_back({"Select destination and press Enter or choose Paste", false, true});
    return notes;
}

std::string stat_text(double value, std::string_view code, orlith_core::date::DateSystem system) {
    const std::string_view used = code == "General" ? std::string_view("#,##0.##########") : code;
    std::string text = orlith_numfmt::format_value(orlith_core::value::Value::number(value),
                                                   orlith_engine::display::parsed(used), system)
                           .text;
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::vector<std::string> stat_texts(const orlith_engine::display::Stats& stats, std::string_view code,
                                    orlith_core::date::DateSystem system, i18n::Language language) {
    const auto labelled = [&](std::string_view english, const std::string& value) {
        return i18n::fill(language.tr(english), "{value}", value);
    };
    std::vector<std::string> texts;
    if (stats.numeric > 0) texts.push_back(labelled("Sum: {value}", stat_text(stats.sum, code, system)));
    if (stats.count > 0) texts.push_back(labelled("Count: {value}", std::to_string(stats.count)));
    if (stats.average) texts.push_back(labelled("Average: {value}", stat_text(*stats.average, code, system)));
    return texts;
}

}  // namespace orlith_ui::tabs
