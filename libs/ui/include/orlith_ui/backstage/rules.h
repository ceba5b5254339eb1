#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_model::workbook {
class Workbook;
}

// The File view's decisions, apart from its drawing.
namespace orlith_ui::backstage {

// What a frame's clicks asked of its end.
struct Requests {
    bool close = false;
    std::optional<Page> page;
};

enum class NavItem { Back, Home, New, Open, Info, Save, SaveAs, Print, Export, Close, Options };

// Carries out a click on a navigation item: "Save" and "Close" run their
// command (after committing an open cell edit), the others choose a page or close.
Requests close_after(NavItem item, SheetApp& app);

// Ends a frame whose state was taken out of `slot`: a requested close empties
// the slot; an empty slot gets the taken state back with the chosen page; a
// File view opened into the slot during the frame is kept.
void finish(std::optional<Backstage>& slot, Backstage taken, const Requests& requests);

// The widths of a sample tile's six bars; they depend on the seed alone.
std::array<float, 6> tile_bars(std::uint32_t seed);

// How long ago, as an English template and the number for its "{n}" (none when it has no number).
struct RelativeTime {
    std::string_view english;
    std::optional<std::uint64_t> n;
    bool operator==(const RelativeTime&) const = default;
};
RelativeTime relative_time(double seconds_ago);
// Every "{n}" of a text replaced by the number.
std::string fill_n(std::string_view text, std::uint64_t n);
// The template translated, every "{n}" replaced.
std::string relative_text(i18n::Language language, double seconds_ago);

// A recent entry's two lines.
RecentRow recent_row(std::string_view path);

// What Protect Workbook does for a workbook (none: no document).
enum class ProtectAction { Unlock, AskPassword, Protect };
ProtectAction protect_action(const orlith_model::workbook::Workbook* book);

}  // namespace orlith_ui::backstage
