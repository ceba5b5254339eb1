#pragma once

#include <string>
#include <string_view>

#include "orlith_model/features/password.h"

namespace orlith_xlsx::sheet_write {

// The attributes of a protection password, each after one blank; the names take the
// prefix as the reader expects them ("workbookPassword" under "workbook").
std::string password_attrs(const orlith_model::password::PasswordHash& hash, std::string_view prefix);

}  // namespace orlith_xlsx::sheet_write
