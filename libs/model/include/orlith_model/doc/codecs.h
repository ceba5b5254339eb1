#pragma once

// Field codecs shared by the document forms' field lists and variants.

#include <cmath>
#include <optional>
#include <utility>

#include "orlith_core/json/record.h"
#include "orlith_core/shared.h"

namespace orlith_model::doc {

// An optional 32-bit length whose non-finite value is written as null, so it
// reads back absent; a number too large for a float reads as absent as well.
struct OptionalF32NullIfNonFinite {
    static void write(orlith_core::json::Sink& sink, const std::optional<float>& value);
    static void read(orlith_core::json::Source& source, std::optional<float>& value);
};

// A number the document needs finite: a non-finite one is written as 0.0, since
// the null the writer would give reads back as nothing.
template <typename T>
struct FiniteOrZero {
    static void write(orlith_core::json::Sink& sink, T value) {
        orlith_core::json::Codec<T>::write(sink, std::isfinite(value) ? value : T{0});
    }
    static void read(orlith_core::json::Source& source, T& value) { orlith_core::json::Codec<T>::read(source, value); }
};

// A one-member payload written as that member alone, as a newtype variant's is.
template <auto Member>
struct Unwrapped;
template <typename Owner, typename Inner, Inner Owner::*Member>
struct Unwrapped<Member> {
    static void write(orlith_core::json::Sink& sink, const Owner& value) {
        orlith_core::json::Codec<Inner>::write(sink, value.*Member);
    }
    static void read(orlith_core::json::Source& source, Owner& value) {
        orlith_core::json::Codec<Inner>::read(source, value.*Member);
    }
};

// A copy-on-write handle written as the value it holds; each read makes a new one.
template <typename T, typename C = orlith_core::json::Codec<T>>
struct SharedCodec {
    static void write(orlith_core::json::Sink& sink, const orlith_core::Shared<T>& handle) { C::write(sink, *handle); }
    static void read(orlith_core::json::Source& source, orlith_core::Shared<T>& handle) {
        T value{};
        C::read(source, value);
        handle = orlith_core::Shared<T>(std::move(value));
    }
};

}  // namespace orlith_model::doc
