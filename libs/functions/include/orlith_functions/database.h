#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/criterion.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

// DSUM, DAVERAGE, DCOUNT and the other database functions: a database block
// (field names, then records), a field and a criteria block.
namespace orlith_functions::database {

using orlith_core::value::Array;
using orlith_core::value::ErrorOr;

// The family's descriptors, in table order.
std::span<const FnSpec> specs();

// One criteria cell, read once: the database column its header names (none
// makes it a computed criterion) and its criterion.
struct Condition {
    std::size_t column = 0;  // in the criteria block
    std::optional<std::size_t> target;
    criteria::Criterion criterion;
};

// The conditions of one criteria row, all of which must hold.
struct Alternative {
    std::size_t row = 0;  // in the criteria block
    std::vector<Condition> conditions;
};

struct Selection {
    std::optional<std::size_t> field;  // none when the field argument is blank
    std::vector<std::size_t> records;  // database rows from 1, ascending
    util::ArrayArg table;
};

// Resolves the field and finds the matching records of (database, field, criteria).
ErrorOr<Selection> select(std::span<const Arg> args, Ctx& ctx);

// The numbers in the field of the matching records; #VALUE! without a field.
ErrorOr<std::vector<double>> field_numbers(std::span<const Arg> args, Ctx& ctx);

// The first column whose header matches the name: text trimmed and compared
// without case, a number by its default text.
std::optional<std::size_t> find_column(const Array& database, std::string_view name);

// The records for which some alternative holds; every record without alternatives.
std::vector<std::size_t> matching_records(std::span<const Alternative> alternatives, const Array& database,
                                          Ctx& ctx);

}  // namespace orlith_functions::database
