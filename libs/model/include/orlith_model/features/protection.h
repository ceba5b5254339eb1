#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/features/password.h"

namespace orlith_model::features {

// A sheet's protection. Every flag says an action stays allowed while protected.
struct SheetProtection {
    std::optional<password::PasswordHash> password;
    std::optional<std::uint64_t> password_hash;  // only from documents; consulted without `password`
    bool select_locked = false;
    bool select_unlocked = false;
    bool format_cells = false;
    bool format_columns = false;
    bool format_rows = false;
    bool insert_columns = false;
    bool insert_rows = false;
    bool delete_columns = false;
    bool delete_rows = false;
    bool sort = false;
    bool autofilter = false;
    bool edit_objects = false;
    bool edit_scenarios = false;

    bool operator==(const SheetProtection&) const = default;
};

// Cells that stay editable on a protected sheet, optionally behind a password.
struct EditRange {
    std::string title;
    std::vector<orlith_core::addr::RangeRef> ranges;
    std::optional<password::PasswordHash> password;
    std::optional<std::string> security_descriptor;  // kept from packages, not interpreted

    bool operator==(const EditRange&) const = default;
};

}  // namespace orlith_model::features
