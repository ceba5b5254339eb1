/*
 * Holds the button form in force; a scope object sets it and its destructor puts the former one
 * back.
 */
#include "orlith_ui/widgets/button_form.h"

namespace orlith_ui::widgets {

namespace {
ButtonForm current = ButtonForm::Full;
}  // namespace

ButtonForm button_form() noexcept { return current; }

ButtonFormScope::ButtonFormScope(ButtonForm form) noexcept : before_(current) { current = form; }
ButtonFormScope::~ButtonFormScope() { current = before_; }

}  // namespace orlith_ui::widgets
