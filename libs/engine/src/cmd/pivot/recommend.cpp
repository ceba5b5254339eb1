/*
 * Proposes pivot tables for a source and can insert one of them. The columns are sorted into
 * categories, measures and dates, and a fixed series of layouts is filled from the first one or
 * two of each. Without `apply` the command only returns the list; with it, the suggestions are
 * built again from the source as it is now, and the chosen one is passed to insert_pivot. An index
 * is therefore meaningful only while the source and its columns stay the same.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using nlohmann::json;

constexpr std::size_t MAX_SUGGESTIONS = 5;
// More distinct labels than this make a column no category; one more is asked
// for so that the cut shows.
constexpr std::size_t MAX_CATEGORY_LABELS = 1000;
// Below this many data rows a column of all-different labels still counts.
constexpr std::size_t FEW_ROWS = 3;

// Each list keeps source column order, which matters because suggestions takes its fields from the
// front.
struct Classes {
    std::vector<std::string> categories;
    std::vector<std::string> measures;
    std::vector<std::string> dates;
};

// Numeric columns are classed from their flags; only the others are scanned.
Classes classify(const orlith_model::workbook::Workbook& wb, const pv::Source& source) {
    Classes out;
    const std::size_t rows = std::max<std::size_t>(source.row_count(), 1);
    for (std::size_t c = 0; c < source.width(); ++c) {
        // Dates are tested first, so a column flagged both date and numeric counts as a date and
        // isn't offered for summing.
        if (source.dates[c]) {
            out.dates.push_back(source.names[c]);
        } else if (source.numeric[c]) {
            out.measures.push_back(source.names[c]);
        } else {
            const std::size_t labels =
                pv::distinct_labels(wb, source, c, PivotDateGroup::None, MAX_CATEGORY_LABELS + 1).size();
            // Labels have to repeat for grouping to be of use: 10 rows with 10 different labels
            // are no category, 10 rows with 9 are. With one or two rows that test is waived. A
            // column without labels is left out, and a count of 1001 means the limit was passed.
            if (labels >= 1 && labels <= MAX_CATEGORY_LABELS && (rows < FEW_ROWS || labels < rows)) {
                out.categories.push_back(source.names[c]);
            }
        }
    }
    return out;
}

json sum_of(const std::string& field) { return {{"field", field}, {"func", "sum"}}; }

}  // namespace

std::vector<json> suggestions(const orlith_model::workbook::Workbook& wb, const pv::Source& source) {
    const Classes k = classify(wb, source);
    const auto& c = k.categories;
    const auto& m = k.measures;
    const auto& d = k.dates;
    std::vector<json> out;
    // The order of the calls below is the order of preference, since later ones are dropped once
    // the list is full. Two categories, two measures and a date would make six, so the average is
    // the one left out.
    const auto add = [&](std::string title, json rows, json columns, json values) {
        if (out.size() >= MAX_SUGGESTIONS) return;
        out.push_back({{"columns", std::move(columns)},
                       {"index", out.size()},
                       {"rows", std::move(rows)},
                       {"title", std::move(title)},
                       {"values", std::move(values)}});
    };
    const json none = json::array();
    if (!c.empty() && !m.empty()) add("Sum of " + m[0] + " by " + c[0], {c[0]}, none, json::array({sum_of(m[0])}));
    if (c.size() >= 2 && !m.empty()) {
        add("Sum of " + m[0] + " by " + c[0] + " and " + c[1], {c[0]}, {c[1]}, json::array({sum_of(m[0])}));
    }
    if (!d.empty() && !m.empty()) {
        add("Sum of " + m[0] + " by " + d[0] + " (quarters)", {{{"field", d[0]}, {"group", "quarters"}}}, none,
            json::array({sum_of(m[0])}));
    }
    if (!c.empty() && m.size() >= 2) {
        add("Sum of " + m[0] + " and " + m[1] + " by " + c[0], {c[0]}, none, {sum_of(m[0]), sum_of(m[1])});
    }
    if (!c.empty()) add("Count of " + c[0] + " by " + c[0], {c[0]}, none, {{{"field", c[0]}, {"func", "count"}}});
    if (c.size() >= 2 && !m.empty()) {
        add("Average of " + m[0] + " by " + c[1], {c[1]}, none, {{{"field", m[0]}, {"func", "average"}}});
    }
    // The fallback for a source with measures alone: one total, with no rows or columns.
    if (c.empty() && d.empty() && !m.empty()) add("Sum of " + m[0], none, none, json::array({sum_of(m[0])}));
    return out;
}

Reply recommended(Session& session, const json& params) {
    auto source_text = source_param(session, params);
    if (!source_text) return source_text.error();
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    std::vector<json> listed;
    {
        auto source = pv::read_source(wb, *source_text, wb.active_sheet);
        if (!source) return other(source.error());
        listed = suggestions(wb, *source);
    }
    const auto apply = u32_param(params, "apply");
    if (!apply) return json{{"source", *source_text}, {"suggestions", std::move(listed)}};
    // Covers an empty list too, where no index is valid.
    if (*apply >= listed.size()) return bad("insert.recommendedPivotTables", "no suggestion with that index");
    json& chosen = listed[*apply];
    // Only these keys are forwarded, with the source text settled above, so the insert doesn't
    // work it out from the selection a second time. The title and index stay behind.
    json forwarded = {{"source", *source_text},
                      {"rows", chosen.value("rows", json())},
                      {"columns", chosen.value("columns", json())},
                      {"values", chosen.value("values", json())}};
    for (const char* key : {"destination", "replace"}) {
        if (const json* given = param_value(params, key)) forwarded[key] = *given;
    }
    // A failed insert is returned as it is; the suggestion is added only to a successful reply.
    auto created = insert_pivot(session, forwarded);
    if (!created) return created;
    json result = std::move(created).value();
    result["suggestion"] = std::move(chosen);
    return result;
}

}  // namespace orlith_engine::cmd::pivot
