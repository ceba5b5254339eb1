#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace orlith_pdf::detail {

// Walks the PackBits runs of `in`: emit.run(byte, count) for 2 to 128 equal bytes,
// emit.literal(first, count) for 1 to 128 bytes copied as they are. A literal stops
// before three equal bytes, so a lone pair inside it stays literal.
template <class Emit>
void run_length_walk(std::span<const std::uint8_t> in, Emit& emit) {
    const std::uint8_t* d = in.data();
    const std::size_t size = in.size();
    std::size_t i = 0;
    while (i < size) {
        const std::size_t limit = std::min<std::size_t>(128, size - i);
        std::size_t run = 1;
        while (run < limit && d[i + run] == d[i]) ++run;
        if (run >= 2) {
            emit.run(d[i], run);
            i += run;
            continue;
        }
        const std::size_t start = i;
        const std::size_t end = i + limit;
        while (i < end && !(i + 2 < size && d[i] == d[i + 1] && d[i] == d[i + 2])) ++i;
        emit.literal(d + start, i - start);
    }
}

// The encoded size, end-of-data byte included.
inline std::size_t run_length_size(std::span<const std::uint8_t> in) {
    struct Count {
        std::size_t bytes = 1;
        void run(std::uint8_t, std::size_t) { bytes += 2; }
        void literal(const std::uint8_t*, std::size_t count) { bytes += 1 + count; }
    } count;
    run_length_walk(in, count);
    return count.bytes;
}

// At most this many bytes encode `size` bytes: only a literal cut at 128 bytes or at
// the end adds a byte, a literal cut before three equal bytes is paid for by their
// run, and runs never grow.
constexpr std::size_t run_length_bound(std::size_t size) { return size + size / 128 + 2; }

// Writes the encoding to `out`, which has room for it; returns the bytes written.
inline std::size_t run_length_into(std::span<const std::uint8_t> in, std::uint8_t* out) {
    struct Write {
        std::uint8_t* at;
        void run(std::uint8_t byte, std::size_t count) {
            *at++ = static_cast<std::uint8_t>(257 - count);
            *at++ = byte;
        }
        void literal(const std::uint8_t* first, std::size_t count) {
            *at++ = static_cast<std::uint8_t>(count - 1);
            std::memcpy(at, first, count);
            at += count;
        }
    } write{out};
    run_length_walk(in, write);
    *write.at++ = 128;
    return std::size_t(write.at - out);
}

}  // namespace orlith_pdf::detail
