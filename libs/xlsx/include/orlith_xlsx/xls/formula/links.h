#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"
#include "orlith_formula/reference.h"

namespace orlith_xlsx::xls::formula {

// What a formula's sheet and name tokens point into: the workbook's sheets, defined
// names, SUPBOOK and EXTERNSHEET records.
struct Links {
    struct DefinedName {
        orlith_core::SharedStr text;
        bool failed = false;  // the name's own formula did not decode
    };
    enum class Book : std::uint8_t { Self, AddIn, External };
    struct SupBook {
        Book book = Book::Self;
        std::vector<orlith_core::SharedStr> names;  // external names, 1-based in tokens
    };
    struct ExternSheet {
        std::uint16_t supbook = 0;
        std::uint16_t first = 0;  // read as signed: negative means a deleted sheet
        std::uint16_t last = 0;
    };

    std::vector<orlith_core::SharedStr> sheets;
    std::vector<DefinedName> names;
    std::vector<SupBook> supbooks;
    std::vector<ExternSheet> extern_sheets;

    // The sheets an EXTERNSHEET entry selects; none for a deleted sheet.
    orlith_core::Result<std::optional<orlith_formula::ast::SheetSel>> sheet_sel(std::uint16_t index) const;
};

}  // namespace orlith_xlsx::xls::formula
