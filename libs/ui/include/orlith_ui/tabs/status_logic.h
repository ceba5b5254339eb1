#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_engine/stats.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_engine {
struct DocState;
}

// What the status bar shows, apart from drawing.
namespace orlith_ui::tabs {

// The next zoom step up or down by tens, within 10 to 400.
std::uint32_t zoom_in(std::uint32_t zoom);
std::uint32_t zoom_out(std::uint32_t zoom);

// A note of the left group; warnings are drawn in the warning colour.
struct StatusNote {
    std::string text;  // English; translated when `translated`
    bool warning = false;
    bool translated = false;
    std::optional<std::uint64_t> n = std::nullopt;  // put in for the translated text's "{n}"
    bool operator==(const StatusNote&) const = default;
};

// The workbook notes after the edit mode; the paste hint needs a copied range and no open entry.
std::vector<StatusNote> status_notes(const orlith_engine::DocState* doc, bool clipboard_holds_range, bool entry_open);

// A sum or an average under the active cell's number-format code.
std::string stat_text(double value, std::string_view code, orlith_core::date::DateSystem system);

// "Sum: …", "Count: …", "Average: …", those that apply, in that order, in the language.
std::vector<std::string> stat_texts(const orlith_engine::display::Stats& stats, std::string_view code,
                                    orlith_core::date::DateSystem system, i18n::Language language = {});

}  // namespace orlith_ui::tabs
