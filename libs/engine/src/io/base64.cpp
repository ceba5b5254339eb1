/*
 * Encodes bytes as base64 and decodes base64 text, given bare or inside a data URL.
 */
#include "orlith_engine/io/base64.h"

#include "orlith_core/b64.h"

namespace orlith_engine::io {
namespace {

constexpr std::string_view DATA_URL = "data:";

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) { return orlith_core::b64::encode(bytes); }

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    if (text.starts_with(DATA_URL)) {
        const std::size_t comma = text.find(',');
        // "data:image/png;base64,AAAA" becomes "AAAA". Without a comma the text goes to the
        // decoder whole.
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    return orlith_core::b64::decode(text);
}

}  // namespace orlith_engine::io
