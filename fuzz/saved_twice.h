#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "fail.h"
#include "imported.h"
#include "package_of.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

namespace orlith_fuzz {

inline std::string model_text(const orlith_model::workbook::Workbook& book) {
    std::string text;
    if (!orlith_model::doc::write(book, text)) fail("a workbook that cannot be written as a document", "");
    return text;
}

// The workbook saved and read back, failing on a save refused or a saved package that
// does not read.
inline orlith_model::workbook::Workbook saved_and_read(const orlith_model::workbook::Workbook& book,
                                                       std::string_view input) {
    auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsx);
    if (!bytes) fail("a read workbook that cannot be saved: " + bytes.error().display(), input);
    auto again = orlith_xlsx::read::read_xlsx(*bytes);
    if (!again) fail("a saved workbook that does not read back: " + again.error().display(), input);
    return std::move(again->workbook);
}

// Read, saved and read again gives a model that a second save and read keeps as it is.
// (The first read may hold what a save normalises, such as theme colours made plain.)
inline void check_saved_twice(const orlith_model::workbook::Workbook& book, std::string_view input) {
    const auto once = saved_and_read(book, input);
    const auto twice = saved_and_read(once, input);
    if (model_text(once) != model_text(twice)) fail("a saved workbook reads back differently after a second save", input);
}

// The package read within small limits: a workbook it gives keeps every importer's
// promises and settles after one save.
inline std::optional<orlith_model::workbook::Workbook> read_and_saved(std::span<const std::uint8_t> bytes,
                                                                      std::string_view input) {
    auto read = orlith_xlsx::read::read_xlsx(bytes, SMALL_LIMITS);
    if (!read) return std::nullopt;
    check_imported(read->workbook, input);
    check_saved_twice(read->workbook, input);
    return std::move(read->workbook);
}

}  // namespace orlith_fuzz
