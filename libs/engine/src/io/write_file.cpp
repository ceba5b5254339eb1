/*
 * Writes a file through a sink that puts the new content in place on commit(). The overload for
 * bytes wraps them in a writer and goes through the other one, so both share the same steps.
 */
#include "orlith_engine/io/write_file.h"

#include <filesystem>
#include <string>

#include "orlith_core/file_sink.h"

namespace orlith_engine::io {

orlith_core::Result<void> write_file(std::string_view path, const FileWriter& writer) {
    orlith_core::ReplacingFileSink file{std::filesystem::path(path)};
    if (auto written = writer(file); !written) return written;  // the sink's destructor removes the temporary
    return file.commit();
}

orlith_core::Result<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes) {
    // The lambda may capture by reference because it runs before this call returns.
    return write_file(path, [&](orlith_core::ByteSink& sink) -> orlith_core::Result<void> {
        sink.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return {};
    });
}

}  // namespace orlith_engine::io
