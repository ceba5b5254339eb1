#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>

#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/passthrough/kept_xml.h"
#include "orlith_xlsx/package/names.h"

namespace orlith_xlsx::passthrough {

namespace {

// A header or footer text shows a picture ("&G"; "&&" is a literal ampersand).
bool shows_picture(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == 'G') return true;
        ++i;
    }
    return false;
}

bool shows_picture(const orlith_model::features::PrintSettings& print) {
    return std::ranges::any_of(std::array{&print.header, &print.footer, &print.first_header, &print.first_footer,
                                          &print.even_header, &print.even_footer},
                               [](const std::string* text) { return shows_picture(*text); });
}

struct KeptWithoutHeader {
    std::vector<orlith_model::preserved::PreservedPart> parts;
    std::vector<orlith_model::preserved::PreservedRel> rels;
};

// The kept parts and relationships without those only the header pictures need: a
// header edited to show none leaves its pictures out of the save.
KeptWithoutHeader without_header_pictures(const orlith_model::preserved::Preserved& kept) {
    std::unordered_set<std::string> ids;
    for (const auto& element : kept.elements) {
        if (element.place != "legacyDrawingHF") continue;
        map_rel_ids(element.xml, [&](std::string_view id) -> std::optional<std::string> {
            ids.emplace(id);
            return std::string(id);
        });
    }
    std::unordered_set<std::string> only;
    for (const orlith_model::preserved::PreservedRel& rel : kept.rels) {
        if (ids.contains(rel.id)) only.merge(reachable(kept, rel));
    }
    const auto needed_by = [&](const orlith_model::preserved::PreservedRel& rel) {
        for (const std::string& name : reachable(kept, rel)) only.erase(name);
    };
    for (const orlith_model::preserved::PreservedRel& rel : kept.rels) {
        if (!ids.contains(rel.id)) needed_by(rel);
    }
    if (kept.vml) std::ranges::for_each(kept.vml->rels, needed_by);
    KeptWithoutHeader out;
    std::ranges::copy_if(kept.parts, std::back_inserter(out.parts),
                         [&](const auto& p) { return !only.contains(package::normalize(p.path)); });
    std::ranges::copy_if(kept.rels, std::back_inserter(out.rels),
                         [&](const orlith_model::preserved::PreservedRel& r) { return !ids.contains(r.id); });
    return out;
}

}  // namespace

SheetKept SheetKept::write(const orlith_model::sheet::Sheet& sheet, write::Rels& sheet_rels, write::Out& out) {
    SheetKept result;
    if (!sheet.preserved) return result;
    result.kept = sheet.preserved.get();
    if (shows_picture(sheet.print)) {
        result.names = write_parts(out, result.kept->parts);
        result.ids = attach(sheet_rels, result.kept->rels, result.names);
    } else {
        const KeptWithoutHeader kept = without_header_pictures(*result.kept);
        result.names = write_parts(out, kept.parts);
        result.ids = attach(sheet_rels, kept.rels, result.names);
    }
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
    for (const std::string_view place :
         std::array<std::string_view, 4>{"legacyDrawingHF", "picture", "oleObjects", "controls"}) {
        for (const auto& element : kept->elements) {
            if (element.place != place) continue;
            if (auto mapped = map_rel_ids(element.xml, lookup)) out += *mapped;
        }
    }
    return out;
}

}  // namespace orlith_xlsx::passthrough
