#pragma once

// The native document on disk, without the whole text in memory: saved a buffer
// at a time through a temporary file renamed over the target, opened from a
// read-only mapping of the file.

#include <filesystem>

#include "orlith_core/json/reader.h"
#include "orlith_core/mapped_file.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_model::doc {

// Writes the document to `path`, or fails with "<path>: <the system's error
// text>" and leaves any file already there as it was.
orlith_core::Result<void> save_file(const workbook::Workbook& book, const std::filesystem::path& path);

// The reading progress that lets the pages of `file` go a few megabytes behind
// the reader: reading then holds little of the file besides the model.
orlith_core::json::Progress releasing(const orlith_core::MappedFile& file);

// The workbook of a mapped document, ready for use: its style index rebuilt and,
// when it holds no sheet, a new workbook instead. A failure is the reader's
// message with its line and column.
orlith_core::Result<workbook::Workbook> open_mapped(const orlith_core::MappedFile& file);

// open_mapped of the file at `path`; "<path>: <the system's error text>" when
// it cannot be read.
orlith_core::Result<workbook::Workbook> open_file(const std::filesystem::path& path);

}  // namespace orlith_model::doc
