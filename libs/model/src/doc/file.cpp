#include "orlith_model/doc/file.h"

#include "orlith_core/file_sink.h"
#include "orlith_model/doc/workbook.h"

namespace orlith_model::doc {

using orlith_core::Result;
using workbook::Workbook;

namespace {

// How much of the mapped text the reader passes before its pages are let go.
constexpr std::size_t RELEASE_STEP = std::size_t{4} << 20;

}  // namespace

Result<void> save_file(const Workbook& book, const std::filesystem::path& path) {
    orlith_core::ReplacingFileSink file(path);
    if (auto written = write(book, file); !written) return written;  // the sink's destructor removes the temporary
    return file.commit();
}

orlith_core::json::Progress releasing(const orlith_core::MappedFile& file) {
    return {RELEASE_STEP, [&file](std::size_t offset) { file.release_before(offset); }};
}

Result<Workbook> open_mapped(const orlith_core::MappedFile& file) { return open(file.text(), releasing(file)); }

Result<Workbook> open_file(const std::filesystem::path& path) {
    const auto file = orlith_core::MappedFile::open(path);
    if (!file) return orlith_core::fail(file.error());
    return open_mapped(*file);
}

}  // namespace orlith_model::doc
