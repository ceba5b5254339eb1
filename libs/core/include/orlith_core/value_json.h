#pragma once

// JSON form of values: {"t": "Number", "v": 1.5}; a blank has no "v", an error's
// payload is its kind's name ("Div0"), an array's is {"rows", "cols", "data"}.
// The list form ["Number", 1.5] also reads. A non-finite number is written as
// the error #NUM!, so the document stays readable.

#include "orlith_core/json/record.h"
#include "orlith_core/value.h"

namespace orlith_core::json {

template <>
struct Codec<value::CellError> {
    static void write(Sink& sink, value::CellError error);
    static void read(Source& source, value::CellError& error);
};

template <>
struct Codec<value::Value> {
    static void write(Sink& sink, const value::Value& value);
    static void read(Source& source, value::Value& value);
};

}  // namespace orlith_core::json
