#pragma once

#include <cstddef>
#include <optional>

#include "orlith_core/date.h"
#include "orlith_core/value.h"

namespace orlith_functions {

class LookupIndex;

// What a function may ask of whoever calls it.
class Ctx {
public:
    virtual ~Ctx() = default;

    // The date system of the workbook being calculated.
    virtual orlith_core::date::DateSystem date_system() = 0;
    // Now as a 1900-system serial; NOW and TODAY shift it for 1904 themselves.
    virtual double now_serial() = 0;
    // The next pseudo-random number in [0, 1).
    virtual double random() = 0;
    // A computed criterion of a database function: the criteria cell at (row, col)
    // of the criteria range, tested on database row `record` (row 0 holds the field
    // names). None when the caller cannot compute it, which never matches.
    virtual std::optional<bool> computed_criterion(std::size_t /*row*/, std::size_t /*col*/,
                                                   const orlith_core::value::Array& /*database*/,
                                                   std::size_t /*record*/) {
        return std::nullopt;
    }
    // The indexes the caller keeps over argument cells; null when it keeps none.
    virtual LookupIndex* lookup_index() { return nullptr; }
    // Whether the caller's calculation was stopped. A long computation asks now
    // and then (a few hundred times a second at most) and gives up at once when
    // it was: its result is not used.
    virtual bool stop_requested() { return false; }
};

}  // namespace orlith_functions
