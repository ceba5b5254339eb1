#include "orlith_engine/cmd/print.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::print {

namespace {

constexpr MenuPath PAGE_SETUP_MENU{"Page Layout", "Page Setup"};

constexpr std::string_view PAGE_SETUP_PARAMS =
    R"txt({sheet?, orientation?: portrait|landscape, paper?: Letter|Legal|A4|A3|A5|Tabloid|Executive|Ledger|B5, )txt"
    R"txt(margins?: {left,right,top,bottom,header,footer} (inches; also accepted as top-level keys), )txt"
    R"txt(scale?: 10..400, fitWidth?, fitHeight? (pages; 0 = automatic), fitToPage?: bool, centerH?, centerV?, )txt"
    R"txt(gridlines?, headings?, header?: "&L&A&RPage &P of &N", footer?, printArea?: "A1:F50" ("" clears), )txt"
    R"txt(titleRows?: "1:2", titleCols?: "A:A", rowBreaks?: [46, 91], colBreaks?: ["K"]} → the sheet's print settings)txt";

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        {.id = "pageLayout.pageSetup", .label = "Page Setup…", .menu = PAGE_SETUP_MENU, .params = PAGE_SETUP_PARAMS,
         .enabled = has_doc, .run = page_setup, .journaled = true, .undoable = true},
    };
}

// Until the page renderer lands every PDF request fails plainly.
orlith_core::Result<nlohmann::json, EngineError> export_pdf(Session&, const nlohmann::json&) {
    return EngineError{EngineError::Message{"PDF export is not built yet"}};
}

}  // namespace orlith_engine::cmd::print
