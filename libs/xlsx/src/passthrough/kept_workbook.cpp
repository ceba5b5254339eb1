/*
 * Gathers the workbook-level content that the model does not hold: parts hung off the package,
 * custom data parts, chart sheets, external links and a few elements of the workbook XML.
 * workbook() drives it and fills one Preserved, with one SeenSet shared by all its keep_through()
 * calls. Each group fails by itself with a warning, and the rest goes on. When keeping is
 * disabled, it only warns about what a save will lose. Elements are rebuilt from parsed attributes
 * instead of being copied as text.
 */
#include <algorithm>
#include <array>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/passthrough/chart_sheets.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::passthrough {

namespace {

using orlith_model::preserved::PreservedSheet;
using orlith_model::preserved::PreservedXml;

constexpr std::string_view R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view CALC_FEATURES_URI = "{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}";
constexpr std::string_view CALC_FEATURES_NS = "http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures";

constexpr std::array<std::string_view, 3> PACKAGE_KINDS = {"custom-properties", "extensibility",
                                                           "webextensiontaskpanes"};
constexpr std::array<std::string_view, 3> WORKBOOK_KINDS = {"customxml", "connections", "xmlmaps"};
// Handed to keep_through() as the kinds allowed when a chart sheet is followed; the other calls
// here pass an empty list.
constexpr std::array<std::string_view, 7> CHART_KINDS = {"chartsheet", "drawing", "chart", "chartex",
                                                         "chartstyle", "chartcolorstyle", "chartusershapes"};
constexpr std::array<std::string_view, 1> CHARTSHEET = {"chartsheet"};
constexpr std::array<std::string_view, 1> EXTERNAL_LINK = {"externalLink"};

// The pointer leads into the caller's list, so that list must outlive it and stay unchanged; null
// means no match. The first match wins if an id is repeated.
const PreservedRel* rel_by_id(std::span<const PreservedRel> rels, std::string_view id) {
    const auto it = std::find_if(rels.begin(), rels.end(), [&](const PreservedRel& r) { return r.id == id; });
    return it == rels.end() ? nullptr : &*it;
}

// An absent or unknown state counts as visible, 0.
std::uint8_t sheet_state(const xml::El& sheet) {
    const auto state = sheet.attr("state");
    if (state == "hidden") return 1;
    if (state == "veryHidden") return 2;
    return 0;
}

// Carries over these five attributes in this fixed order and leaves out those that are absent;
// other attributes are not copied. Values are escaped again because the parsed tree is the source.
std::string file_version(const xml::El& el) {
    std::string out = "<fileVersion";
    for (std::string_view name : {"appName", "lastEdited", "lowestEdited", "rupBuild", "codeName"}) {
        if (auto value = el.attr(name)) out += " " + std::string(name) + "=\"" + xml::esc_attr(*value) + "\"";
    }
    return out + "/>";
}

// The first ext whose uri matches, in either letter case, settles the result: if it has no
// calcFeatures child, later ones are not tried. The rebuilt element declares its own prefix, so it
// does not depend on declarations in the source workbook.
std::optional<std::string> calc_features(const xml::El& workbook) {
    const xml::El* ext_list = workbook.child("extLst");
    if (!ext_list) return std::nullopt;
    for (const xml::El& ext : ext_list->kids("ext")) {
        if (!orlith_core::utf8::eq_ignore_ascii_case(ext.attr("uri").value_or(""), CALC_FEATURES_URI)) continue;
        const xml::El* features = ext.child("calcFeatures");
        if (!features) return std::nullopt;
        std::string out = "<ext uri=\"" + std::string(CALC_FEATURES_URI) + "\" xmlns:xcalcf=\"" +
                          std::string(CALC_FEATURES_NS) + "\"><xcalcf:calcFeatures>";
        for (const xml::El& feature : features->kids("feature")) {
            if (auto name = feature.attr("name")) out += "<xcalcf:feature name=\"" + xml::esc_attr(*name) + "\"/>";
        }
        return out + "</xcalcf:calcFeatures></ext>";
    }
    return std::nullopt;
}

}  // namespace

// Lists the chart sheets, each with the number of modelled sheets before it. For the order model,
// chart, model, chart the result is 1 and 2; two chart sheets in a row share a number. The element
// pointers lead into workbook, which must outlive the list.
std::vector<std::pair<std::uint32_t, const xml::El*>> chart_sheet_entries(
    const xml::El& workbook, std::span<const PreservedRel> rels, std::span<const std::optional<std::size_t>> positions) {
    std::vector<std::pair<std::uint32_t, const xml::El*>> out;
    const xml::El* sheets = workbook.child("sheets");
    if (!sheets) return out;
    std::size_t i = 0;
    std::uint32_t models = 0;
    for (const xml::El& sheet : sheets->kids("sheet")) {
        // Entries beyond the end of positions count as not modelled, so they can still turn out to
        // be chart sheets.
        if (i < positions.size() && positions[i]) {
            ++models;
        } else if (auto id = sheet.attr("id")) {
            const PreservedRel* rel = rel_by_id(rels, *id);
            if (rel && is_kind(*rel, CHARTSHEET)) out.emplace_back(models, &sheet);
        }
        // Steps for every sheet entry, kept or not, because positions is indexed by the place in
        // the workbook's sheet list.
        ++i;
    }
    return out;
}

// Keeps the links as one set or not at all. Formulas name an external workbook by its place in
// this list, so losing one entry would make later ones point at the wrong workbook.
void KeptReader::keep_links(read::Ctx& ctx, const xml::El& refs, std::span<const PreservedRel> rels,
                            Preserved& into, SeenSet& seen) {
    std::vector<std::string> ids;
    for (const xml::El& ref : refs.kids("externalReference")) {
        if (auto id = ref.attr("id")) ids.emplace_back(*id);
    }
    if (ids.empty()) return;
    std::vector<PreservedRel> links;
    for (const std::string& id : ids) {
        // An id that leads to a relationship of another kind is treated like a missing one.
        const auto it = std::find_if(rels.begin(), rels.end(),
                                     [&](const PreservedRel& r) { return r.id == id && is_kind(r, EXTERNAL_LINK); });
        if (it == rels.end()) {
            ctx.report.warn("links to external workbooks were dropped: a link has no part");
            return;
        }
        links.push_back(*it);
    }
    if (auto done = keep_through(ctx, into, links, seen, {}); !done) {
        ctx.report.warn("links to external workbooks were dropped: " + done.error());
        return;
    }
    // Written in the source order and with the source ids, so the entries go on matching the kept
    // relationships. The r prefix is declared on the element itself.
    std::string xml = "<externalReferences xmlns:r=\"" + std::string(R_NS) + "\">";
    for (const std::string& id : ids) xml += "<externalReference r:id=\"" + xml::esc_attr(id) + "\"/>";
    into.elements.push_back(PreservedXml{"externalReferences", xml + "</externalReferences>"});
    ctx.report.warn("links to external workbooks were kept; they are not followed or refreshed");
}

// Null means that keeping is disabled or that nothing was found. positions holds a value for each
// sheet entry that has a modelled sheet.
PreservedRef KeptReader::workbook(read::Ctx& ctx, std::string_view workbook_part, const xml::El& root,
                                  std::span<const std::optional<std::size_t>> positions) {
    auto read_rels = raw_rels(ctx, workbook_part);
    // An unreadable list becomes an empty one and the work goes on, since package parts,
    // fileVersion and the calc features do not need it.
    const std::vector<PreservedRel> rels = read_rels ? std::move(*read_rels) : std::vector<PreservedRel>{};
    if (!enabled) {
        for (const auto& [position, sheet] : chart_sheet_entries(root, rels, positions)) {
            ctx.report.warn("chart sheet \"" + std::string(sheet->attr("name").value_or("")) +
                            "\" was skipped and is not kept on save");
        }
        if (strict) {
            ctx.report.warn(
                "unmodelled content of a Strict Open XML workbook (custom XML, links, controls…) is not kept on save");
        }
        return nullptr;
    }

    Preserved kept;
    SeenSet seen;
    if (auto package_rels = raw_rels(ctx, "")) {
        for (const PreservedRel& rel : *package_rels) {
            if (!is_kind(rel, PACKAGE_KINDS)) continue;
            // A fresh record for each relationship: its parts move to kept only on success, and
            // the relationship goes to package_rels instead, because it belongs to the package and
            // not to the workbook part.
            Preserved scratch;
            if (auto done = keep_through(ctx, scratch, {&rel, 1}, seen, {}); !done) {
                ctx.report.warn(std::string(rel_kind(rel)) + " was dropped: " + done.error());
                continue;
            }
            for (auto& part : scratch.parts) kept.parts.push_back(std::move(part));
            kept.package_rels.push_back(rel);
        }
    }

    for (const PreservedRel& rel : rels) {
        if (!is_kind(rel, WORKBOOK_KINDS)) continue;
        // The warning names the target as well as the kind, since a workbook can have several
        // custom XML parts.
        if (auto done = keep_through(ctx, kept, {&rel, 1}, seen, {}); !done) {
            ctx.report.warn(std::string(rel_kind(rel)) + " part " + rel.target + " was dropped: " + done.error());
        }
    }

    for (const auto& [position, sheet] : chart_sheet_entries(root, rels, positions)) {
        const std::string name(sheet->attr("name").value_or(""));
        const auto id = sheet->attr("id");
        const PreservedRel* rel = id ? rel_by_id(rels, *id) : nullptr;
        // chart_sheet_entries() resolved the same id in the same list, so this only guards the
        // pointer.
        if (!rel) continue;
        if (auto done = keep_through(ctx, kept, {rel, 1}, seen, CHART_KINDS); !done) {
            ctx.report.warn("chart sheet \"" + name + "\" was dropped: " + done.error());
            continue;
        }
        // Added only after its parts were kept, so no listed chart sheet lacks its content. The
        // position lets it go back between the modelled sheets.
        kept.sheets.push_back(PreservedSheet{name, rel->id, position, sheet_state(*sheet)});
    }

    if (const xml::El* refs = root.child("externalReferences")) keep_links(ctx, *refs, rels, kept, seen);

    if (const xml::El* version = root.child("fileVersion")) {
        kept.elements.push_back(PreservedXml{"fileVersion", file_version(*version)});
    }
    if (auto ext = calc_features(root)) kept.elements.push_back(PreservedXml{"ext", std::move(*ext)});

    if (kept.empty()) return nullptr;
    return std::make_shared<const Preserved>(std::move(kept));
}

}  // namespace orlith_xlsx::passthrough
