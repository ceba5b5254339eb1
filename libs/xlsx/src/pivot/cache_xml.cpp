/*
 * Writes the two XML parts of a pivot cache: the definition, with its source, fields, shared items
 * and date groups, and the records. cache_definition_xml goes field by field through append_field,
 * which appends to one shared string, so attributes must be added before the start tag is closed
 * and children after it. The source element and the records arrive as ready XML and are inserted
 * unchanged, while field names, formulas and group labels are escaped here.
 */
#include "orlith_xlsx/pivot/table_xml.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::pivot {

using orlith_core::date::DateSystem;
using orlith_model::features::PivotDateGroup;

namespace {

// These names match the ones date_group accepts when a cache is read, except range, which it reads
// back as no date group.
constexpr std::string_view group_by(PivotDateGroup by) {
    switch (by) {
    case PivotDateGroup::Years: return "years";
    case PivotDateGroup::Quarters: return "quarters";
    case PivotDateGroup::Months: return "months";
    case PivotDateGroup::Days: return "days";
    case PivotDateGroup::None: break;
    }
    return "range";
}

// Writes a pair of date attributes or nothing at all, so one bound never appears alone. first
// holds the opening quote of its value, second closes that quote and opens its own, and the last
// quote is added here.
void append_dates(std::string& out, DateSystem system, std::string_view first, double from, std::string_view second,
                  double to) {
    const auto a = datetime_text(system, from);
    const auto b = datetime_text(system, to);
    if (!a || !b) return;
    out += first;
    out += *a;
    out += second;
    out += *b;
    out += '"';
}

// Attributes are written only where they differ from the format's defaults, which assume text may
// be present. Whole numbers from 1 to 9 with a blank among them give containsString 0,
// containsBlank 1, containsNumber 1, containsInteger 1, minValue 1 and maxValue 9.
void append_plain_stats(std::string& out, const Stats& s) {
    if (!s.text) {
        // Written only when blanks, booleans and errors are absent as well as text, so a single
        // blank cell suppresses it.
        if (!s.blank && !s.boolean && !s.error) out += " containsSemiMixedTypes=\"0\"";
        out += " containsString=\"0\"";
    }
    if (s.blank) out += " containsBlank=\"1\"";
    // Blanks do not count as a kind here: numbers with blanks are not mixed, numbers with booleans
    // are.
    if (int(s.text) + int(s.number) + int(s.boolean) + int(s.error) > 1) out += " containsMixedTypes=\"1\"";
    // min and max hold real values only once a number has been added, so they are written under
    // this flag alone.
    if (s.number) {
        out += " containsNumber=\"1\"";
        if (!s.fraction) out += " containsInteger=\"1\"";
        out += " minValue=\"";
        xml::append_num(out, s.min);
        out += "\" maxValue=\"";
        xml::append_num(out, s.max);
        out += '"';
    }
    if (s.long_text) out += " longText=\"1\"";
}

void append_shared_items(std::string& out, const CField& field, DateSystem system) {
    out += "<sharedItems";
    if (field.group) {
        out += " containsSemiMixedTypes=\"0\" containsNonDate=\"0\" containsDate=\"1\" containsString=\"0\"";
        if (field.stats.blank) out += " containsBlank=\"1\"";
        // The statistics hold date serials here, which is why min and max go out as dates and not
        // as minValue and maxValue.
        append_dates(out, system, " minDate=\"", field.stats.min, "\" maxDate=\"", field.stats.max);
    } else {
        append_plain_stats(out, field.stats);
    }
    // Without items the element closes itself, leaving just the statistics.
    if (!field.write_items) {
        out += "/>";
        return;
    }
    out += " count=\"" + std::to_string(field.items.size()) + "\">";
    for (const Value& item : field.items) append_item_xml(out, item, system, false);
    out += "</sharedItems>";
}

void append_group(std::string& out, const Group& group, DateSystem system) {
    out += "<fieldGroup";
    // par is written only when the group has a parent, whereas base is always written. Both are
    // field indexes, so they rely on the order of cache.fields.
    if (group.parent) out += " par=\"" + std::to_string(*group.parent) + '"';
    out += " base=\"" + std::to_string(group.base) + "\"><rangePr groupBy=\"";
    out += group_by(group.by);
    out += '"';
    append_dates(out, system, " startDate=\"", group.start, "\" endDate=\"", group.end);
    out += "/><groupItems count=\"" + std::to_string(group.items.size()) + "\">";
    for (const std::string& label : group.items) out += "<s v=\"" + xml::esc_attr(label) + "\"/>";
    out += "</groupItems></fieldGroup>";
}

void append_field(std::string& out, const CField& field, DateSystem system) {
    out += "<cacheField name=\"" + xml::esc_attr(field.name) + "\" numFmtId=\"";
    out += field.group ? "14\"" : "0\"";
    if (field.formula) out += " formula=\"" + xml::esc_attr(*field.formula) + '"';
    // A field without a source column is marked as not from the database and gets no sharedItems;
    // read_field takes the same attribute as true when it is absent.
    if (!field.source_col) out += " databaseField=\"0\"";
    out += '>';
    if (field.source_col) append_shared_items(out, field, system);
    if (field.group) append_group(out, *field.group, system);
    out += "</cacheField>";
}

// Leaves the start tag open so that the caller can add its own attributes; the caller must write
// the closing bracket.
void append_head(std::string& out, std::string_view element) {
    out += xml::DECLARATION;
    out += '<';
    out += element;
    out += " xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    out += "\" xmlns:r=\"";
    out += write::uri::RELATIONSHIPS;
    out += '"';
}

}  // namespace

std::string cache_definition_xml(const Cache& cache, DateSystem system, const std::optional<std::string>& records_id) {
    std::string out;
    std::size_t items = 0;
    for (const CField& field : cache.fields) items += field.items.size();
    // A rough size to avoid regrowth, not a limit: 4 fields with 100 items in all reserve 1024 +
    // 1024 + 2400 = 4448 bytes.
    out.reserve(1024 + cache.fields.size() * 256 + items * 24);
    append_head(out, "pivotCacheDefinition");
    // The record count goes out only together with the relationship id; without records the
    // definition says that no data is saved.
    if (records_id) {
        out += " r:id=\"" + *records_id + "\" recordCount=\"" + std::to_string(cache.record_count) + '"';
    } else {
        out += " saveData=\"0\"";
    }
    out += " refreshOnLoad=\"1\" refreshedBy=\"Plenara Zarara\" createdVersion=\"6\" refreshedVersion=\"6\" "
           "minRefreshableVersion=\"3\"><cacheSource type=\"worksheet\">";
    out += cache.source_element;
    out += "</cacheSource><cacheFields count=\"" + std::to_string(cache.fields.size()) + "\">";
    for (const CField& field : cache.fields) append_field(out, field, system);
    out += "</cacheFields></pivotCacheDefinition>";
    return out;
}

// A cache without records gives an element with no children.
std::string cache_records_xml(const Cache& cache) {
    const std::string_view records = cache.records ? std::string_view(*cache.records) : std::string_view();
    std::string out;
    out.reserve(256 + records.size());
    append_head(out, "pivotCacheRecords");
    out += " count=\"" + std::to_string(cache.record_count) + "\">";
    out += records;
    out += "</pivotCacheRecords>";
    return out;
}

}  // namespace orlith_xlsx::pivot
