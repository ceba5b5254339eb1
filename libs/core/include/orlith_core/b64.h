#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_core::json {
class Sink;
class Source;
}  // namespace orlith_core::json

namespace orlith_core::b64 {

using Bytes = std::vector<std::uint8_t>;

// Standard base64 (RFC 4648) with padding, no line breaks.
std::string encode(std::span<const std::uint8_t> bytes);

// Lenient about whitespace and "=" anywhere (both skipped; bits pending across
// padding carry on, leftover bits are dropped), strict about every other byte:
// none for "-", "_", vertical tab or bytes above 127.
std::optional<Bytes> decode(std::string_view text);

// A JSON field of bytes as base64 text; text that does not decode fails with
// "invalid base64".
struct Codec {
    static void write(json::Sink& sink, const Bytes& bytes);
    static void read(json::Source& source, Bytes& bytes);
};

namespace opt {

// Optional bytes: null when absent.
void serialize(const std::optional<Bytes>& bytes, json::Sink& sink);
std::optional<Bytes> deserialize(json::Source& source);

struct Codec {
    static void write(json::Sink& sink, const std::optional<Bytes>& bytes) { serialize(bytes, sink); }
    static void read(json::Source& source, std::optional<Bytes>& bytes) { bytes = deserialize(source); }
};

}  // namespace opt
}  // namespace orlith_core::b64
