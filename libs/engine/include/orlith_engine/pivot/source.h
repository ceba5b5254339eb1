#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_core/value.h"

namespace orlith_model::workbook {
class Workbook;
}

// The data a pivot table summarises, read afresh for every computation: nothing
// here is cached or stored in the workbook.
namespace orlith_engine::pivot {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// A source text resolved to its sheet and range, header row included.
struct SourceRange {
    std::size_t sheet = 0;
    RangeRef range;

    friend bool operator==(const SourceRange&, const SourceRange&) = default;
};

// The columns of a source: one entry per column of `range` in every list, and
// `rows` holds the data rows flat, row after row, `width()` values each.
struct Source {
    std::vector<std::string> names;    // trimmed headers, unique ignoring ASCII case
    std::vector<std::string> formats;  // number-format code of each column's first data cell
    std::vector<bool> numeric;         // every non-empty value is a number, and there is one
    std::vector<bool> dates;           // numeric, with a date or time format
    std::vector<Value> rows;           // rows whose values are all empty are left out
    std::size_t sheet = 0;
    RangeRef range;

    std::size_t width() const noexcept { return names.size(); }
    std::size_t row_count() const noexcept { return names.empty() ? 0 : rows.size() / names.size(); }
    std::span<const Value> row(std::size_t i) const noexcept {
        return std::span<const Value>(rows).subspan(i * width(), width());
    }
    // The first column of that name, ASCII case ignored.
    std::optional<std::size_t> col(std::string_view name) const noexcept;
};

// Resolves a range (with or without a sheet, whole columns or rows cut to the
// used range), a table name or a defined name. `sheet` serves a text without a
// sheet and scopes names; `depth` counts the names followed so far.
orlith_core::Result<SourceRange> resolve_inner(const Workbook& wb, std::string_view text, std::size_t sheet,
                                               int depth);

// Resolves the text and reads its header row and data rows.
orlith_core::Result<Source> read_source(const Workbook& wb, std::string_view text, std::size_t sheet);

}  // namespace orlith_engine::pivot
