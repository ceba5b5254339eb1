#include <array>

#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/passthrough/kept_xml.h"

namespace orlith_xlsx::passthrough {

SheetKept SheetKept::write(const orlith_model::sheet::Sheet& sheet, write::Rels& sheet_rels, write::Out& out) {
    SheetKept result;
    if (!sheet.preserved) return result;
    result.kept = sheet.preserved.get();
    result.names = write_parts(out, result.kept->parts);
    result.ids = attach(sheet_rels, result.kept->rels, result.names);
    return result;
}

std::optional<std::string> SheetKept::page_setup_id() const {
    if (!kept) return std::nullopt;
    for (const auto& element : kept->elements) {
        if (element.place == "pageSetup") return remap(ids, element.xml);
    }
    return std::nullopt;
}

std::string SheetKept::elements() const {
    std::string out;
    if (!kept) return out;
    const auto lookup = [this](std::string_view id) { return remap(ids, id); };
    for (const std::string_view place : std::array<std::string_view, 3>{"picture", "oleObjects", "controls"}) {
        for (const auto& element : kept->elements) {
            if (element.place != place) continue;
            if (auto mapped = map_rel_ids(element.xml, lookup)) out += *mapped;
        }
    }
    return out;
}

}  // namespace orlith_xlsx::passthrough
