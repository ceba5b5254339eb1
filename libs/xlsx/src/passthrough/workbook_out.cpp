#include <unordered_set>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/passthrough/chart_sheets.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/passthrough/kept_xml.h"
#include "orlith_xlsx/write/name_chars.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::passthrough {

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedRel;
using orlith_model::preserved::PreservedSheet;

namespace {

const PreservedRel* rel_with_id(const Preserved& kept, std::string_view id) {
    for (const PreservedRel& rel : kept.rels) {
        if (rel.id == id) return &rel;
    }
    return nullptr;
}

}  // namespace

std::pair<std::string, std::uint32_t> WorkbookKept::sheet_entries(std::size_t position, bool trailing,
                                                                  std::uint32_t next_sheet_id) const {
    std::string out;
    for (const KeptSheet& sheet : sheets) {
        if (trailing ? sheet.position < position : sheet.position != position) continue;
        out += "<sheet name=\"" + xml::esc_attr(orlith_core::utf8::first_chars(sheet.name, write::SHEET_NAME_CHARS)) +
               "\" sheetId=\"" + std::to_string(next_sheet_id) + "\"";
        ++next_sheet_id;
        if (sheet.state == 1) {
            out += " state=\"hidden\"";
        } else if (sheet.state != 0) {
            out += " state=\"veryHidden\"";
        }
        out += " r:id=\"" + xml::esc_attr(sheet.rel_id) + "\"/>";
    }
    return {std::move(out), next_sheet_id};
}

WorkbookKept write_workbook(const orlith_model::workbook::Workbook& book, write::Rels& workbook_rels,
                            write::Out& out) {
    if (!book.preserved) return {};
    const Preserved& kept = *book.preserved;

    std::vector<const PreservedSheet*> usable;
    std::unordered_set<std::string> dropped_ids;
    std::unordered_set<std::string> only_dropped;
    for (const PreservedSheet& sheet : kept.sheets) {
        if (chart_sheet_usable(book, kept, sheet)) {
            usable.push_back(&sheet);
            continue;
        }
        dropped_ids.insert(sheet.rel_id);
        if (const auto* rel = rel_with_id(kept, sheet.rel_id)) only_dropped.merge(reachable(kept, *rel));
    }
    std::vector<PreservedRel> rels;
    for (const PreservedRel& rel : kept.rels) {
        if (dropped_ids.contains(rel.id)) continue;
        rels.push_back(rel);
        if (only_dropped.empty()) continue;
        for (const auto& name : reachable(kept, rel)) only_dropped.erase(name);
    }
    std::vector<PreservedPart> parts;
    for (const PreservedPart& part : kept.parts) {
        if (!only_dropped.contains(package::normalize(part.path))) parts.push_back(part);
    }

    const PartNames names = write_parts(out, parts);
    const RelIds ids = attach(workbook_rels, rels, names);
    for (const PreservedRel& rel : kept.package_rels) {
        if (auto target = rel_target(rel, names)) {
            out.kept.package_rels.push_back({rel.rel_type, std::move(*target), rel.external});
        }
    }

    WorkbookKept result;
    const auto lookup = [&](std::string_view id) { return remap(ids, id); };
    for (const auto& element : kept.elements) {
        if (element.place != "externalReferences") continue;
        if (auto mapped = map_rel_ids(element.xml, lookup)) result.external_refs += *mapped;
    }
    for (const PreservedSheet* sheet : usable) {
        if (auto id = remap(ids, sheet->rel_id)) {
            result.sheets.push_back({sheet->name, std::move(*id), sheet->position, sheet->state});
        }
    }
    return result;
}

std::string workbook_elements(const orlith_model::workbook::Workbook& book, std::string_view place) {
    std::string out;
    if (!book.preserved) return out;
    for (const auto& element : book.preserved->elements) {
        if (element.place == place) out += element.xml;
    }
    return out;
}

void write_package_rels(KeptOut& kept, write::Rels& package_rels) {
    for (const auto& rel : kept.package_rels) package_rels.add_raw(rel.type, rel.target, rel.external);
    kept.package_rels.clear();
}

}  // namespace orlith_xlsx::passthrough
