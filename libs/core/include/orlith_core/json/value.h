#pragma once

// Records and in-memory JSON values (command parameters and results, prefs):
// the same field lists, objects with keys sorted, messages without a position.

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/json/record.h"
#include "orlith_core/result.h"

namespace orlith_core::json {

// Runs `body` over the value; a failure comes back with the bare message.
Result<void> read_value(const nlohmann::json& value, const std::function<void(Source&)>& body);
// Replaces `out` with what `body` writes; a failure leaves `out` as it was.
Result<void> write_value(nlohmann::json& out, const std::function<void(Sink&)>& body);

template <typename T>
Result<T> from_value(const nlohmann::json& value) {
    T result{};
    auto read = read_value(value, [&](Source& s) { Codec<T>::read(s, result); });
    if (!read) return fail(read.error());
    return result;
}

template <typename T>
Result<void> to_value(const T& value, nlohmann::json& out) {
    return write_value(out, [&](Sink& s) { Codec<T>::write(s, value); });
}

}  // namespace orlith_core::json
