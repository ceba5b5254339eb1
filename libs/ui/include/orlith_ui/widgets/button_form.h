#pragma once

namespace orlith_ui::widgets {

// How big_button and small_button draw while a ribbon group lacks room: as
// given; big buttons as small ones with their label on one line, stacked three
// to a column; or every labelled button as its icon alone, stacked likewise.
enum class ButtonForm { Full, Caption, Icon };

// The form buttons take now: Full unless a scope sets another. Interface thread only.
ButtonForm button_form() noexcept;

// Sets the form for the buttons drawn while it lives, then restores the one before.
class ButtonFormScope {
public:
    explicit ButtonFormScope(ButtonForm form) noexcept;
    ~ButtonFormScope();
    ButtonFormScope(const ButtonFormScope&) = delete;
    ButtonFormScope& operator=(const ButtonFormScope&) = delete;

private:
    ButtonForm before_;
};

}  // namespace orlith_ui::widgets
