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

// A page of the File view, one byte.
class Page {
public:
    enum Value : std::uint8_t { Home, New, Open, Info, SaveAs, Print, Export, Options };

    constexpr Page(Value value = Home) noexcept : value_(value) {}
    constexpr operator Value() const noexcept { return value_; }

    // As commands spell it: "home", …, "saveAs", …
    std::string_view name() const noexcept;
    // A page name, trimmed and with ASCII case ignored; none for any other text.
    static std::optional<Page> parse(std::string_view text) noexcept;

private:
    Value value_;
};

// The File view while it covers the window.
struct Backstage {
    Page page = Page::Home;

    static Backstage make(Page page) { return Backstage{page}; }
};

// Draws the File view.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::backstage
