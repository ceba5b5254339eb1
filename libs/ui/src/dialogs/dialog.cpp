/*
 * Builds dialogs and controls how their values are changed and shown. form() is custom() with a
 * command and fields added, set_value() stores one value and keeps a zoom's percentage in step
 * with its preset, and shown_values() returns a copy with passwords masked.
 */
#include <cmath>
#include <string>
#include <variant>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

Dialog Dialog::form(std::string_view kind, std::string_view title, std::string_view command, std::vector<Field> fields,
                    const json& values) {
    Dialog dialog = custom(kind, title, values);
    dialog.command = command;
    dialog.fields = std::move(fields);
    return dialog;
}

Dialog Dialog::custom(std::string_view kind, std::string_view title, const json& values) {
    Dialog dialog;
    dialog.kind = kind;
    dialog.title = title;
    // Anything but an object is ignored, which leaves the default in place.
    if (values.is_object()) dialog.values = values;
    return dialog;
}

void Dialog::set_value(std::string_view key, json value) {
    // Choosing a zoom preset also sets the custom percentage it stands for.
    if (kind == "zoom" && key == "preset" && value.is_string()) {
        // A preset that holds no number leaves the percentage as it was.
        if (auto number = number_from_text(value.get_ref<const std::string&>()))
            values["percent"] = std::isfinite(*number) ? json(*number) : json(nullptr);
    }
    // The value is moved last, because the zoom step above still reads its text.
    values[std::string(key)] = std::move(value);
}

json Dialog::shown_values() const {
    json shown = values;
    for (const Field& f : fields) {
        const auto* password = std::get_if<field::Password>(&f);
        if (password == nullptr) continue;
        const auto found = shown.find(password->key);
        // An empty password stays visibly empty, and the fixed mask doesn't give away the length
        // of a filled one.
        if (found != shown.end() && found->is_string() && !found->get_ref<const std::string&>().empty())
            *found = "********";
    }
    return shown;
}

}  // namespace orlith_ui::dialogs
