#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_model/features/password.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::sheet_read {

// The protection attribute of a base name under a prefix: "password" alone, or
// "workbookPassword" under "workbook".
std::string password_attr(std::string_view prefix, std::string_view name);

// The iterated hash when the element names an algorithm or a hash, else the legacy
// 16-bit hash; a legacy text that does not read gives an empty iterated hash.
std::optional<orlith_model::password::PasswordHash> read_password(const xml::El& el, std::string_view prefix);

}  // namespace orlith_xlsx::sheet_read
