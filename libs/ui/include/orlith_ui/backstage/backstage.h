#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::backstage {

// A page of the File view.
enum class Page : std::uint8_t { Home, New, Open, Info, SaveAs, Print, Export, Options };

// The page's name as commands spell it: "home", …, "saveAs", …
std::string_view name(Page page) noexcept;
// A page name, trimmed and with ASCII case ignored; none for any other text.
std::optional<Page> parse(std::string_view text) noexcept;

// The File view while it covers the window.
struct Backstage {
    Page page = Page::Home;

    static Backstage make(Page page) { return Backstage{page}; }
};

// Draws the File view.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::backstage
