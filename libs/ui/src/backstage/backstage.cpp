#include "orlith_ui/backstage/backstage.h"

#include <array>

#include "orlith_core/utf8.h"

namespace orlith_ui::backstage {

namespace {

constexpr std::array<std::string_view, 8> NAMES = {"home",  "new",   "open",   "info",
                                                   "saveAs", "print", "export", "options"};
constexpr std::array<std::string_view, 8> TITLES = {"Home",    "New",   "Open",   "Info",
                                                    "Save As", "Print", "Export", "Options"};

}  // namespace

std::string_view Page::name() const noexcept { return NAMES.at(value_); }

std::string_view Page::title() const noexcept { return TITLES.at(value_); }

std::optional<Page> Page::parse(std::string_view text) noexcept {
    auto trimmed = orlith_core::utf8::trim(text);
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (orlith_core::utf8::eq_ignore_ascii_case(trimmed, NAMES[i])) return Page(static_cast<Value>(i));
    return std::nullopt;
}

}  // namespace orlith_ui::backstage
