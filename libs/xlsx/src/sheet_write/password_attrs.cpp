#include "orlith_xlsx/sheet_write/password_attrs.h"

#include <cstdio>
#include <variant>

#include "orlith_xlsx/sheet_read/password.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::sheet_write {

std::string password_attrs(const orlith_model::password::PasswordHash& hash, std::string_view prefix) {
    const auto attr = [&](std::string_view name, std::string_view value) {
        return " " + sheet_read::password_attr(prefix, name) + "=\"" + std::string(value) + "\"";
    };
    if (const auto* legacy = std::get_if<std::uint16_t>(&hash)) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", unsigned{*legacy});
        return attr("password", hex);
    }
    const auto& iterated = std::get<orlith_model::password::Iterated>(hash);
    return attr("algorithmName", xml::esc_attr(iterated.algorithm)) + attr("hashValue", xml::esc_attr(iterated.hash)) +
           attr("saltValue", xml::esc_attr(iterated.salt)) + attr("spinCount", std::to_string(iterated.spin_count));
}

}  // namespace orlith_xlsx::sheet_write
