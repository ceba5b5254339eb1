/*
 * Reads the options that export, print and preview share, keeping the default for an absent sheet
 * choice or range and stopping at the first of these it cannot use.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/print.h"

namespace orlith_engine::cmd::print {

orlith_core::Result<orlith_pages::PrintOptions, EngineError> print_options(const nlohmann::json& params,
                                                                           std::string_view command) {
    orlith_pages::PrintOptions options;
    if (const auto sheets = str_param(params, "sheets")) {
        // "workbook" is accepted as another word for "all", while "active" simply leaves the
        // default in place. Matching is exact, so "All" is an error.
        if (*sheets == "all" || *sheets == "workbook")
            options.all_sheets = true;
        else if (*sheets != "active")
            return bad(command, "`sheets` must be active or all, not `" + std::string(*sheets) + "`");
    }
    if (const auto range = str_param(params, "range")) {
        const std::string_view text = orlith_core::utf8::trim(*range);
        // Blank text counts as no range, not as a bad one.
        if (!text.empty()) {
            // A sheet name before "!" is dropped: the range always reads on the active sheet.
            options.range = orlith_core::addr::RangeRef::parse(split_sheet(text).rest);
            if (!options.range) return bad(command, "not a range: `" + std::string(text) + "`");
        }
    }
    options.fit_to_page = bool_param(params, "fitToPage");
    return options;
}

}  // namespace orlith_engine::cmd::print
