#pragma once

// Running the Review commands on small workbooks in tests.

#include <string>

#include "orlith_model/features/protection.h"
#include "orlith_model/sheet/sheet.h"
#include "structure_fixture.h"

namespace orlith_engine::testing {

// A sheet's protection as "none", or "password" / "hash64" / "open" then each option allowed.
inline std::string protection_text(const orlith_model::sheet::Sheet& sheet) {
    if (!sheet.protection) return "none";
    const auto& p = *sheet.protection;
    std::string out = p.password ? "password" : p.password_hash ? "hash64" : "open";
    const std::pair<bool, const char*> flags[] = {
        {p.select_locked, "selectLocked"},   {p.select_unlocked, "selectUnlocked"}, {p.format_cells, "formatCells"},
        {p.format_columns, "formatColumns"}, {p.format_rows, "formatRows"},         {p.insert_columns, "insertColumns"},
        {p.insert_rows, "insertRows"},       {p.delete_columns, "deleteColumns"},   {p.delete_rows, "deleteRows"},
        {p.sort, "sort"},                    {p.autofilter, "autofilter"},
    };
    for (const auto& [on, name] : flags)
        if (on) out += std::string(" ") + name;
    return out;
}

}  // namespace orlith_engine::testing
