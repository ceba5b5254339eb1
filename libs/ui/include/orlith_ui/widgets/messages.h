#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {

// One sentence of a notice: an interface text whose "{placeholders}" take the values,
// each as written, as the interface shows that text, or as it shows a message of the
// engine or a reader (matched against the catalogue's templates).
struct NoticePart {
    enum class Lookup : std::uint8_t { None, Text, Message };
    struct Value {
        std::string placeholder, text;
        Lookup lookup = Lookup::None;
        bool operator==(const Value&) const = default;
    };
    std::string key;
    std::vector<Value> values = {};
    bool operator==(const NoticePart&) const = default;
};

// The bar under the ribbon that stays until dismissed.
struct Notice {
    std::string text;  // in English, as agents read it
    bool warning = false;  // else information
    std::optional<std::pair<std::string, std::string>> action;  // (English button label, dialog id)
    // What the bar draws, in the interface language; the text as written when there are none.
    std::vector<NoticePart> parts = {};
    bool operator==(const Notice&) const = default;
};

// A short note that goes by itself.
struct Toast {
    std::string text;
    double time_ms = 0;  // wall-clock milliseconds since 1970 when raised
    bool operator==(const Toast&) const = default;
};

// A message box's (title, text).
using Message = std::pair<std::string, std::string>;

}  // namespace orlith_ui

namespace orlith_ui::widgets {

using OpenDialog = std::function<void(std::string_view id, const nlohmann::json& argument)>;
using Clock = std::function<double()>;  // wall-clock milliseconds

inline constexpr double TOAST_LIFETIME_MS = 2500;

// The modal box of the pending message; cleared once acknowledged.
void message_box(std::optional<Message>& message, gui::Context& ctx);
// Draws the toast over the grid's last rectangle, or clears it once expired.
void toast(std::optional<Toast>& toast, const std::optional<gui::Rect>& grid_rect, gui::Context& ctx,
           const Clock& clock);
// The notice docked at the top of the current area. Its action opens a dialog
// and keeps the notice; Dismiss clears it.
void notice_bar(std::optional<Notice>& notice, const OpenDialog& open_dialog, gui::Context& ctx);

}  // namespace orlith_ui::widgets
