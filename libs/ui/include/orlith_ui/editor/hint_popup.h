#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_formula/input.h"
#include "orlith_ui/editor/edit_state.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/widgets/response.h"

namespace orlith_ui::editor {

// One label of a function's signature line.
struct SignaturePart {
    std::string text;
    bool bold = false;
    bool operator==(const SignaturePart&) const = default;
};

// "SUM(number1, [number2], ...)" as labels: the name in the locale's spelling
// with "(", the arguments and their separators, ")". The argument at `argument`
// (the last one past the end) is bold, and so is a "..." argument once the
// caret has reached it.
std::vector<SignaturePart> signature_parts(std::string_view signature, orlith_formula::input::FormulaLocale locale,
                                           std::uint32_t argument);

// The popup under an editor's text: the function suggestions as buttons, else
// the signature and description of the function around the caret. A click on a
// suggestion accepts it. Placed 4 points under `text_area`, kept inside
// `bounds`. Gives the suggestion buttons' responses.
std::vector<widgets::Response> hint_popup(EditState& edit, std::string_view id, gui::Rect text_area, gui::Rect bounds);

}  // namespace orlith_ui::editor
