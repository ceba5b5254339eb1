/*
 * Gathers the worksheet content that the model does not hold, so that it can be written back on
 * save. sheet() reads the sheet's relationships, keeps table parts first, and scans the sheet XML
 * only when a relationship hints at embedded elements. sheet_elements() then settles the VML
 * drawing through vml() before it looks at the fragments, because controls and objects depend on
 * that drawing. One SeenSet runs through the whole sheet, and vml() draws on the reader's byte
 * budget. A failure becomes a warning and the content concerned is left out.
 */
#include <algorithm>
#include <array>

#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/passthrough/kept_xml.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_xlsx::passthrough {

namespace {

using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedXml;

// 16 MiB, the most that vml() reads for one drawing even when more of the byte budget is left.
constexpr std::uint64_t VML_LIMIT = 16'777'216;
constexpr std::array<std::string_view, 2> TABLE_KINDS = {"tableSingleCells", "queryTable"};
// A relationship of one of these kinds is enough to make sheet() scan the sheet XML.
constexpr std::array<std::string_view, 6> ELEMENT_KINDS = {"oleObject", "ctrlProp", "control",
                                                           "image",     "package",  "printerSettings"};
constexpr std::array<std::string_view, 1> PRINTER_SETTINGS = {"printerSettings"};
constexpr std::array<std::string_view, 1> VML_DRAWING = {"vmlDrawing"};

// Kept elements that the sheet's own VML drawing (notes, controls) does not draw.
bool apart_from_vml(std::string_view place) { return place == "picture" || place == "legacyDrawingHF"; }

// A VML drawing with relationships of its own holds pictures: a header's, or a control's.
bool has_picture_vml(read::Ctx& ctx, std::span<const PreservedRel> rels) {
    return std::any_of(rels.begin(), rels.end(), [&](const PreservedRel& r) {
        if (r.external || !is_kind(r, VML_DRAWING)) return false;
        // An unreadable or empty relationship list counts as no pictures, so a drawing that holds
        // only notes does not trigger the scan.
        const auto own = raw_rels(ctx, r.target);
        return own && !own->empty();
    });
}

std::string sheet_prefix(std::string_view name) { return "sheet \"" + std::string(name) + "\": "; }

// Gives nullopt alike for a failed read, an absent part, invalid UTF-8 and XML that scan_sheet()
// rejects; the caller answers all four with one warning. The scan owns its strings, so the text
// may go away on return.
std::optional<SheetScan> scan_part(read::Ctx& ctx, std::string_view sheet_part) {
    auto bytes = ctx.pkg.read_limited(sheet_part, package::MAX_PART);
    if (!bytes || !*bytes) return std::nullopt;
    const xml::Utf8Text text = xml::to_utf8(**bytes);
    if (xml::first_invalid_utf8(text.view())) return std::nullopt;
    return scan_sheet(text.view());
}

}  // namespace

PreservedRef KeptReader::sheet(read::Ctx& ctx, std::string_view sheet_part, std::string_view sheet_name) {
    if (!enabled) return nullptr;
    auto read_rels = raw_rels(ctx, sheet_part);
    if (!read_rels) {
        ctx.report.warn(sheet_prefix(sheet_name) + "relationships could not be read (" + read_rels.error() +
                        "); unmodelled content was dropped");
        return nullptr;
    }
    const std::vector<PreservedRel>& rels = *read_rels;
    Preserved kept;
    SeenSet seen;
    for (const PreservedRel& rel : rels) {
        if (!is_kind(rel, TABLE_KINDS)) continue;
        // Passed one at a time, so a table part that fails costs only itself and the others are
        // still tried.
        if (auto done = keep_through(ctx, kept, {&rel, 1}, seen, {}); !done) {
            ctx.report.warn(sheet_prefix(sheet_name) + std::string(rel_kind(rel)) + " was dropped: " + done.error());
        }
    }
    // The second test is needed for header pictures: their images belong to the VML drawing, so
    // the sheet's own relationships may show nothing but a vmlDrawing.
    const bool elements = std::any_of(rels.begin(), rels.end(), [](const PreservedRel& r) {
        return is_kind(r, ELEMENT_KINDS);
    }) || has_picture_vml(ctx, rels);
    if (elements) {
        if (auto scan = scan_part(ctx, sheet_part)) {
            sheet_elements(ctx, sheet_name, rels, *scan, kept, seen);
        } else {
            ctx.report.warn(sheet_prefix(sheet_name) + "controls and embedded objects could not be read and were dropped");
        }
    }
    // Callers get null rather than an empty record when nothing was kept.
    if (kept.empty()) return nullptr;
    return std::make_shared<const Preserved>(std::move(kept));
}

void KeptReader::sheet_elements(read::Ctx& ctx, std::string_view sheet_name, std::span<const PreservedRel> rels,
                                SheetScan& scan, Preserved& into, SeenSet& seen) {
    if (scan.page_setup) {
        // The id must lead to printer settings; an id that matches a relationship of another kind
        // is ignored without a warning.
        const auto it = std::find_if(rels.begin(), rels.end(), [&](const PreservedRel& r) {
            return r.id == *scan.page_setup && is_kind(r, PRINTER_SETTINGS);
        });
        if (it != rels.end()) {
            if (auto done = keep_through(ctx, into, {&*it, 1}, seen, {}); done) {
                // For this place the text field carries the bare relationship id, not XML as it
                // does for the fragments below.
                into.elements.push_back(PreservedXml{"pageSetup", it->id});
            } else {
                ctx.report.warn(sheet_prefix(sheet_name) + "printer settings were dropped: " + done.error());
            }
        }
    }

    auto& fragments = scan.fragments;
    const auto not_picture = [](const auto& f) { return !apart_from_vml(f.first); };
    // Must run before the fragment loop, since it decides which fragments are still there. With
    // picture and controls found and no usable drawing, controls is erased here and picture goes
    // on alone.
    if (std::any_of(fragments.begin(), fragments.end(), not_picture)) {
        if (auto drawing = vml(ctx, rels, scan.legacy_drawing, into, seen)) {
            into.vml = std::move(*drawing);
        } else {
            ctx.report.warn(sheet_prefix(sheet_name) + "controls and embedded objects were dropped: " + drawing.error());
            std::erase_if(fragments, not_picture);
        }
    }

    // Each fragment is kept whole or dropped whole. If controls names rId3 and rId4 and only rId3
    // has a relationship, nothing of controls is kept, as the written XML would point at nothing.
    for (auto& [place, text] : fragments) {
        std::vector<std::string> ids;
        // Returns each id unchanged: map_rel_ids() serves here only to list the ids and to prove
        // that the XML can be walked, and its rewritten text is discarded.
        const auto record = [&](std::string_view id) -> std::optional<std::string> {
            ids.emplace_back(id);
            return std::string(id);
        };
        std::optional<std::string> reason;
        std::vector<PreservedRel> found;
        // The callback never refuses an id, so a null result comes from the XML itself: broken
        // markup, nesting that is too deep or bad UTF-8.
        if (!map_rel_ids(text, record)) reason = "its XML is damaged";
        for (const std::string& id : ids) {
            if (reason) break;
            const auto it = std::find_if(rels.begin(), rels.end(), [&](const PreservedRel& r) { return r.id == id; });
            if (it == rels.end()) {
                reason = "it refers to a missing relationship";
            } else {
                found.push_back(*it);
            }
        }
        if (!reason) {
            // A header's pictures hang off a VML drawing of their own.
            const auto allowed = place == "legacyDrawingHF" ? std::span<const std::string_view>(VML_DRAWING)
                                                            : std::span<const std::string_view>();
            if (auto done = keep_through(ctx, into, found, seen, allowed); !done) reason = done.error();
        }
        if (reason && place == "legacyDrawingHF") {
            ctx.report.warn(sheet_prefix(sheet_name) + "the header and footer pictures were dropped: " + *reason);
        } else if (reason) {
            ctx.report.warn(sheet_prefix(sheet_name) + place + " were dropped: " + *reason);
        } else {
            into.elements.push_back(PreservedXml{std::move(place), std::move(text)});
        }
    }

    // Looks at what was really kept, not at what was scanned, so a dropped header does not also
    // claim to be kept.
    const bool header = std::any_of(into.elements.begin(), into.elements.end(), [](const PreservedXml& e) {
        return e.place == "legacyDrawingHF";
    });
    if (header) {
        ctx.report.warn(sheet_prefix(sheet_name) +
                        "header and footer pictures are not printed; they are kept for saving");
    }
    const bool shown = std::any_of(into.elements.begin(), into.elements.end(), [](const PreservedXml& e) {
        return e.place == "controls" || e.place == "oleObjects";
    });
    if (shown) {
        ctx.report.warn(sheet_prefix(sheet_name) +
                        "embedded objects and form controls are not shown; they are kept for saving");
    } else {
        // Without a surviving controls or oleObjects element nothing uses the drawing, even if
        // vml() succeeded earlier, so it is not stored.
        into.vml.reset();
    }
}

// Loads the drawing that legacyDrawing points to, with its note shapes cut out, and the parts it
// refers to. On failure the returned text is the reason, which the caller puts at the end of its
// warning.
orlith_core::Result<PreservedPart, std::string> KeptReader::vml(read::Ctx& ctx, std::span<const PreservedRel> rels,
                                                                const std::optional<std::string>& legacy_drawing,
                                                                Preserved& into, SeenSet& seen) {
    const auto it = std::find_if(rels.begin(), rels.end(), [&](const PreservedRel& r) {
        return !r.external && legacy_drawing && r.id == *legacy_drawing;
    });
    if (it == rels.end()) return std::string("the sheet has no VML drawing");
    if (bytes_left == 0) return std::string("it is too large");
    // The tighter limit wins: with 5,000,000 bytes left the read stops there, not at VML_LIMIT.
    auto bytes = ctx.pkg.read_limited(it->target, std::min(bytes_left, VML_LIMIT));
    if (!bytes) {
        if (bytes.error().kind == IoError::Kind::TooLarge) return std::string("it is too large");
        return bytes.error().display();
    }
    // Two layers: the outer result tells of a failed read, the inner one of a part that does not
    // exist.
    if (!*bytes) return it->target + " is missing";
    const std::string& text = **bytes;
    // The budget is charged with the full size as read, before notes are cut; the test keeps the
    // unsigned subtraction from wrapping.
    bytes_left = text.size() > bytes_left ? 0 : bytes_left - text.size();
    if (xml::first_invalid_utf8(text)) return std::string("the VML drawing is not UTF-8");
    const std::string stripped = strip_notes(text);
    auto vml_rels = raw_rels(ctx, it->target);
    if (!vml_rels) return vml_rels.error();
    // Only internal targets have parts to copy. The full list, external ones included, still goes
    // into the returned part.
    std::vector<PreservedRel> internal;
    std::copy_if(vml_rels->begin(), vml_rels->end(), std::back_inserter(internal),
                 [](const PreservedRel& r) { return !r.external; });
    // Collected apart so that into receives the drawing's parts only once all of them have been
    // kept.
    Preserved scratch;
    if (auto done = keep_through(ctx, scratch, internal, seen, {}); !done) return done.error();
    for (auto& part : scratch.parts) into.parts.push_back(std::move(part));
    return PreservedPart{it->target, std::string(VML_TYPE), std::move(*vml_rels), shared_bytes(stripped)};
}

}  // namespace orlith_xlsx::passthrough
