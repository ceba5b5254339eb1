#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_model/sheet/preserved.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// Package content the model does not represent, kept for the next save. Nothing is
// kept yet: a saved workbook holds only what the model holds.
namespace orlith_xlsx::passthrough {

class KeptReader {
public:
    static KeptReader make(read::Ctx& ctx);

    orlith_model::preserved::PreservedRef sheet(read::Ctx& ctx, std::string_view sheet_part,
                                                std::string_view sheet_name);
    // `positions` holds, for each sheet element, the index of the sheet read from it.
    orlith_model::preserved::PreservedRef workbook(read::Ctx& ctx, std::string_view workbook_part,
                                                   const xml::El& root,
                                                   std::span<const std::optional<std::size_t>> positions);
};

}  // namespace orlith_xlsx::passthrough
