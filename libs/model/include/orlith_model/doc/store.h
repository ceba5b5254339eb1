#pragma once

// JSON form of a cell store:
//   {"bands": {"0": {"rows": {"3": {"1": cell, ...}}}}, "len": 1}
// with row and column keys absolute and zero-based. A cell is {"value",
// "formula", "style"}, a formula {"text", "array"}; the parsed tree is not written.
//
// Reading files each row under row/64 whatever band it came in, keeps the later
// of repeated rows and columns, drops blank cells and empty rows and bands, and
// recounts "len"; a row >= 1048576 or a column >= 16384 fails the read.

#include "orlith_core/addr_json.h"
#include "orlith_core/json/record.h"
#include "orlith_core/value_json.h"
#include "orlith_model/store/cell.h"
#include "orlith_model/store/store.h"

template <>
struct orlith_core::json::Record<orlith_model::cell::Formula> {
    static constexpr std::string_view name = "Formula";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::cell::Formula::text>("text"),
        field<&orlith_model::cell::Formula::array>("array", Missing::Absent),
    };
};

// A formula handle: null, or the formula object. Each read is a new formula
// without a tree.
template <>
struct orlith_core::json::Codec<orlith_model::cell::FormulaRef> {
    static void write(Sink& sink, const orlith_model::cell::FormulaRef& formula);
    static void read(Source& source, orlith_model::cell::FormulaRef& formula);
};

template <>
struct orlith_core::json::Record<orlith_model::cell::Cell> {
    static constexpr std::string_view name = "Cell";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::cell::Cell::value>("value"),
        field<&orlith_model::cell::Cell::formula>("formula", Missing::Absent),
        field<&orlith_model::cell::Cell::style>("style"),
    };
};

template <>
struct orlith_core::json::Codec<orlith_model::store::CellStore> {
    static void write(Sink& sink, const orlith_model::store::CellStore& store);
    static void read(Source& source, orlith_model::store::CellStore& store);
};
