#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "orlith_core/result.h"

namespace orlith_core::json {

// Where a record writes itself: the document text (Writer) or an in-memory
// value. Keys come before every member of an object.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void begin_object() = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    virtual void key(std::string_view key) = 0;
    virtual void string(std::string_view text) = 0;
    virtual void uint(std::uint64_t value) = 0;
    virtual void sint(std::int64_t value) = 0;
    // Non-finite floats come out as null; records keep them out where a number is required.
    virtual void f64(double value) = 0;
    virtual void f32(float value) = 0;
    // A finite float in plain decimal at every exponent (1e13 as 10000000000000.0),
    // for files people read; sinks without a text form take it as f32.
    virtual void f32_plain(float value) { f32(value); }
    virtual void boolean(bool value) = 0;
    virtual void null() = 0;
};

// A value that has no written form: an enumerator without a tag, a variant
// without a value (only code can make either). Thrown inside writers only;
// write_to returns it as the failure.
struct WriteError {
    std::string message;
};

// Runs `body` over `sink`. What the sink holds after a failure is unspecified.
Result<void> write_to(Sink& sink, const std::function<void(Sink&)>& body);

}  // namespace orlith_core::json
