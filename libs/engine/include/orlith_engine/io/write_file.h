#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "orlith_core/byte_sink.h"
#include "orlith_core/result.h"

namespace orlith_engine::io {

// Streams a file's content into the sink; a failure of its own stops the write.
using FileWriter = std::function<orlith_core::Result<void>(orlith_core::ByteSink&)>;

// Replaces the file at `path` (through a link, the file it leads to) whole through a
// new temporary beside it, synced to disk before it is renamed over the target. On
// failure the target keeps its old content, no temporary is left, and the message
// is "<path>: <the system's text>".
orlith_core::Result<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes);
// The same with what `writer` streams, so a large file is never whole in memory.
orlith_core::Result<void> write_file(std::string_view path, const FileWriter& writer);

}  // namespace orlith_engine::io
