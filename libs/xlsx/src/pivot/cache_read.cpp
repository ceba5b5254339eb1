/*
 * Reads a pivot cache definition into a source reference and a list of fields, each with its item
 * labels, optional grouping and optional formula. read_cache drives it: the parser hands over each
 * cacheField as it ends, and the rest of the tree is checked once parsing is done. Most failures
 * add a warning to the report and return none, which leaves the PivotTable as plain cells. Label
 * order matters throughout, because table definitions refer to fields and items by position.
 */
#include "orlith_xlsx/pivot/cache_read.h"

#include "orlith_core/addr.h"
#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/sheet_read/iso_datetime.h"
#include "orlith_xlsx/write/abs_range.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::pivot {
namespace {

using orlith_core::utf8::trim;
using orlith_core::value::number_to_text;
using orlith_model::features::PivotDateGroup;

// The most columns a source range can have.
constexpr std::size_t MAX_FIELDS = 16'384;

// An item's label; only a label that is not the item's text as written goes to `scratch`.
std::string_view item_label(const xml::El& item, orlith_core::date::DateSystem system, std::string& scratch) {
    // The result may view the item's attribute, a literal or scratch, so it is valid only while
    // the item lives and until scratch is next written.
    const std::string_view v = item.attr("v").value_or("");
    // The value kinds have one-letter element names; an element with a longer name gives its raw
    // v.
    if (item.name.size() != 1) return v;
    switch (item.name[0]) {
        case 'n':
            if (const auto number = item.attr_f64("v")) return scratch = number_to_text(*number);
            return v;
        case 'b': {
            // Anything other than 1 or true, a missing v included, reads as FALSE.
            const std::string_view flag = trim(v);
            return flag == "1" || flag == "true" ? "TRUE" : "FALSE";
        }
        case 'd':
            // A date becomes the text of its serial number, the same form a numeric item gets; a
            // date that does not parse keeps its written text.
            if (const auto serial = sheet_read::parse_iso_datetime(v, system)) return scratch = number_to_text(*serial);
            return v;
        case 'm': return "(blank)";
        default: return v;
    }
}

ItemLabels labels_of(const xml::El* parent, orlith_core::date::DateSystem system) {
    ItemLabels labels;
    if (parent == nullptr) return labels;
    labels.reserve(parent->children.size());
    std::string scratch;
    // Each child adds one label, even one of an unknown kind, because skipping one would shift the
    // index of every later item. The label may sit in scratch, which the next pass overwrites.
    for (const xml::El& item : parent->children) labels.push_back(item_label(item, system, scratch));
    return labels;
}

// None covers both a missing groupBy and a unit outside these four, such as hours; field_ref then
// warns and treats the field as ungrouped.
std::optional<PivotDateGroup> date_group(const xml::El* range) {
    const auto by = range != nullptr ? range->attr("groupBy") : std::nullopt;
    if (!by) return std::nullopt;
    if (*by == "years") return PivotDateGroup::Years;
    if (*by == "quarters") return PivotDateGroup::Quarters;
    if (*by == "months") return PivotDateGroup::Months;
    if (*by == "days") return PivotDateGroup::Days;
    return std::nullopt;
}

FieldGroup read_group(const xml::El& el, orlith_core::date::DateSystem system) {
    return FieldGroup{el.attr_u32("base"), date_group(el.child("rangePr")), labels_of(el.child("groupItems"), system)};
}

FieldIn read_field(const xml::El& el, orlith_core::date::DateSystem system) {
    FieldIn field;
    field.name = std::string(el.attr("name").value_or(""));
    field.shared_items = labels_of(el.child("sharedItems"), system);
    if (const xml::El* group = el.child("fieldGroup")) field.group = read_group(*group, system);
    // A missing databaseField means true: the field is a real source column unless the file says
    // otherwise.
    field.database = el.attr_bool("databaseField").value_or(true);
    if (const auto formula = el.attr("formula")) field.formula = std::string(*formula);
    return field;
}

// The source text of a worksheetSource element, none after a warning.
std::optional<std::string> read_source(read::Ctx& ctx, const xml::El& source, std::string_view default_sheet) {
    const std::string_view name = trim(source.attr("name").value_or(""));
    // A name takes precedence over sheet and ref, and is returned as written apart from outer
    // spaces, without checking that it resolves.
    if (!name.empty()) return std::string(name);
    // An id only adds a warning; reading goes on with the sheet and ref given here.
    if (source.attr("id")) {
        ctx.report.warn("a PivotTable's source is in another workbook; its source reference may not resolve");
    }
    std::string ref(source.attr("ref").value_or(""));
    // Dollar signs are dropped before parsing and abs_range writes the range out again, so
    // $A$1:$D$9 and A1:D9 give the same source.
    std::erase(ref, '$');
    const auto range = source.attr("ref") ? orlith_core::addr::RangeRef::parse(ref) : std::nullopt;
    if (!range) {
        ctx.report.warn("a PivotTable's source reference is missing or invalid; kept as plain cells");
        return std::nullopt;
    }
    const std::string_view sheet = source.attr("sheet").value_or("");
    // A source without a sheet name falls back to the sheet the caller passed in.
    return orlith_formula::printer::quote_sheet(sheet.empty() ? default_sheet : sheet) + "!" +
           write::abs_range(*range);
}

}  // namespace

// Group items take the place of the shared items when there are some, so item indexes of a grouped
// field count into the group's list; a group without items falls back to the shared ones.
const ItemLabels& FieldIn::labels() const noexcept {
    return group && !group->items.empty() ? group->items : shared_items;
}

// Returns a copy, because the view from item_label may point into the local scratch.
std::string item_label_el(const xml::El& item, orlith_core::date::DateSystem system) {
    std::string scratch;
    return std::string(item_label(item, system, scratch));
}

std::optional<CacheIn> read_cache(read::Ctx& ctx, std::string_view part, std::string_view sheet) {
    // Fields are read as they end, so a cache of many items never forms one tree.
    std::vector<FieldIn> fields;
    const xml::Handler on_field = [&](xml::El&& field) -> orlith_core::Result<void, IoError> {
        // Fields past the limit are dropped without a warning; those kept hold their positions, so
        // indexes into them stay right.
        if (fields.size() < MAX_FIELDS) fields.push_back(read_field(field, ctx.date_system()));
        return {};
    };
    auto tree = ctx.optional_xml(part, {"cacheField"}, on_field);
    if (!tree || !*tree) return std::nullopt;  // an oversized cache fails its tables silently
    const xml::El& root = **tree;
    // The root is checked only after its fields have been read; on each early return below they
    // are discarded with the local vector.
    if (root.name != "pivotCacheDefinition") {
        ctx.report.warn(std::string(part) + " is not a pivot cache definition; its PivotTable was kept as plain cells");
        return std::nullopt;
    }

    const xml::El* cache_source = root.child("cacheSource");
    if (cache_source != nullptr) {
        // A cacheSource without a type counts as a worksheet source.
        const std::string_view type = cache_source->attr("type").value_or("worksheet");
        if (type != "worksheet") {
            ctx.report.warn("PivotTables with a " + std::string(type) +
                            " data source are not supported; kept as plain cells");
            return std::nullopt;
        }
    }
    const xml::El* worksheet = cache_source != nullptr ? cache_source->child("worksheetSource") : nullptr;
    if (worksheet == nullptr) {
        ctx.report.warn("a PivotTable's cache has no worksheet source; kept as plain cells");
        return std::nullopt;
    }
    auto source = read_source(ctx, *worksheet, sheet);
    if (!source) return std::nullopt;

    if (root.child("cacheFields") == nullptr || fields.empty()) {
        ctx.report.warn("a PivotTable's cache has no fields; kept as plain cells");
        return std::nullopt;
    }
    return CacheIn{std::move(*source), std::move(fields)};
}

}  // namespace orlith_xlsx::pivot
