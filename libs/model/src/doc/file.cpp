#include "orlith_model/doc/file.h"

#include <utility>

#include "orlith_core/file_sink.h"
#include "orlith_model/doc/workbook.h"

namespace orlith_model::doc {

using orlith_core::Result;
using workbook::Workbook;

namespace {

// How much of the mapped text the reader passes before its pages are let go:
// reading then holds about this much of the file besides the model.
constexpr std::size_t RELEASE_STEP = std::size_t{4} << 20;

// What the open path does after reading.
Workbook ready(Workbook book) {
    if (book.sheets.empty()) return Workbook::make();
    book.styles.rebuild_index();
    return book;
}

}  // namespace

Result<void> save_file(const Workbook& book, const std::filesystem::path& path) {
    orlith_core::ReplacingFileSink file(path);
    workbook_json::write(book, file);
    return file.commit();
}

Result<Workbook> open_mapped(const orlith_core::MappedFile& file) {
    const orlith_core::json::Progress progress{RELEASE_STEP, [&](std::size_t offset) { file.release_before(offset); }};
    auto book = workbook_json::read(file.text(), progress);
    if (!book) return orlith_core::fail(book.error());
    return ready(std::move(*book));
}

Result<Workbook> open_file(const std::filesystem::path& path) {
    const auto file = orlith_core::MappedFile::open(path);
    if (!file) return orlith_core::fail(file.error());
    return open_mapped(*file);
}

}  // namespace orlith_model::doc
