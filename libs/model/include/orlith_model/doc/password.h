/*
 * Describes password hashes to the JSON engine as constant tables: a record for the iterated hash
 * and a list of alternatives for the variant. The record is declared first because the second
 * alternative is written through it.
 */
#pragma once

// The document form of a password hash: {"Legacy": verifier} or
// {"Iterated": {"algorithm", "hash", "salt", "spin_count"}}.

#include <cstdint>
#include <string_view>
#include <variant>

#include "orlith_core/json/record.h"
#include "orlith_model/features/password.h"

template <>
struct orlith_core::json::Record<orlith_model::password::Iterated> {
    using I = orlith_model::password::Iterated;
    static constexpr std::string_view name = "Iterated";
    static constexpr FieldOps fields[] = {
        field<&I::algorithm>("algorithm"),
        field<&I::hash>("hash"),
        field<&I::salt>("salt"),
        field<&I::spin_count>("spin_count"),
    };
};

template <>
struct orlith_core::json::Variant<orlith_model::password::PasswordHash> {
    using Storage = std::variant<std::uint16_t, orlith_model::password::Iterated>;
    static constexpr std::string_view name = "PasswordHash";
    // Each index picks a type of Storage: 0 is the bare 16-bit verifier, 1 the iterated record.
    // Types and indices must move together.
    static constexpr AltOps alternatives[] = {
        newtype_alt<Storage, 0>("Legacy"),
        struct_alt<Storage, 1>("Iterated"),
    };
};
