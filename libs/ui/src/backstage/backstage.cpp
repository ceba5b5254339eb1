#include "orlith_ui/backstage/backstage.h"

#include <array>

#include "orlith_core/utf8.h"

namespace orlith_ui::backstage {

namespace {

constexpr std::array<std::string_view, 8> NAMES = {"home",  "new",   "open",   "info",
                                                   "saveAs", "print", "export", "options"};

}  // namespace

std::string_view Page::name() const noexcept { return NAMES.at(value_); }

std::optional<Page> Page::parse(std::string_view text) noexcept {
    auto trimmed = orlith_core::utf8::trim(text);
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (orlith_core::utf8::eq_ignore_ascii_case(trimmed, NAMES[i])) return Page(static_cast<Value>(i));
    return std::nullopt;
}

// The File view's pages come with their own work; until then it takes no room.
void show(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::backstage
