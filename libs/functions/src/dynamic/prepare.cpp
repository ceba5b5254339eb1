/*
 * Turns the raw arrays of a grouping call into rows and groups. prepare checks that the heights
 * agree, settles headers and filters the rows; distinct_keys then takes those rows and gives the
 * sorted distinct keys plus each row's group number. Row numbers stay those of the input arrays
 * throughout, even after a header or filtered row is dropped.
 */
#include <algorithm>
#include <numeric>
#include <string>

#include "orlith_core/compare.h"
#include "orlith_functions/dynamic/grouping.h"
#include "orlith_functions/dynamic/helpers.h"
#include "orlith_functions/dynamic/row_key.h"
#include "orlith_functions/dynamic/sorting.h"
#include "orlith_functions/util.h"

namespace orlith_functions::dynamic {
namespace {

using orlith_core::value::Ordering;

bool all_text(std::span<const Value> row) {
    return std::all_of(row.begin(), row.end(), [](const Value& v) { return v.is_text(); });
}

Value numbered(std::string_view stem, std::size_t n) { return Value::from(std::string(stem) + std::to_string(n)); }

}  // namespace

ErrorOr<Prepared> prepare(std::span<const Array* const> fields, const Array& values,
                          std::optional<std::int64_t> field_headers, const Array* filter) {
    for (const Array* f : fields)
        if (f->rows != values.rows) return CellError::Value;

    bool has_headers = false;
    Prepared p;
    if (!field_headers) {
        // Without an option, a header is assumed only when the first row of values is all text and
        // the second is not. "Sales" above 10 counts as a header; "a" above "b" does not.
        has_headers = values.rows >= 2 && all_text(line(values, 0)) && !all_text(line(values, 1));
        p.show_headers = has_headers;
    } else {
        // has_headers says the first row is not data, while show_headers says the result displays
        // headers. They are independent: 1 drops the header row silently, and 2 shows generated
        // names over data that has none.
        switch (*field_headers) {
        case 0: break;
        case 1: has_headers = true; break;
        case 2: p.show_headers = true; break;
        case 3: has_headers = p.show_headers = true; break;
        default: return CellError::Value;
        }
    }

    // The count runs on across the field arrays, so two row fields and one column field become
    // Field 1, Field 2 and Field 3.
    std::size_t field_number = 0;
    for (const Array* f : fields)
        for (std::size_t c = 0; c < f->cols; ++c)
            p.field_headers.push_back(has_headers ? f->data[c] : numbered("Field ", ++field_number));
    for (std::size_t c = 0; c < values.cols; ++c)
        p.value_headers.push_back(has_headers ? values.data[c] : numbered("Value ", c + 1));

    // The filter is read at the same index r as the data, so a filter beside data with a header
    // needs an entry for the header row too.
    for (std::size_t r = has_headers ? 1 : 0; r < values.rows; ++r) {
        if (filter) {
            // Rows past the end of the filter are left out, as are rows with an empty flag. A text
            // flag fails the whole call.
            if (r >= filter->data.size()) continue;
            const Value& flag = filter->data[r];
            if (flag.is_text()) return CellError::Value;
            if (flag.is_empty()) continue;
            const ErrorOr<bool> keep = flag.to_bool();
            if (!keep) return keep.error();
            if (!keep.value()) continue;
        }
        p.rows.push_back(r);
    }
    return p;
}

DistinctKeys distinct_keys(const Array& fields, std::span<const std::size_t> rows, std::int64_t s) {
    KeyIndex index(rows.size());
    std::vector<std::size_t> first_order(rows.size());
    // add returns a key's number in first-met order, the same number for each repeat.
    for (std::size_t i = 0; i < rows.size(); ++i) first_order[i] = index.add(line(fields, rows[i]));

    std::vector<std::size_t> ids(index.size());
    std::iota(ids.begin(), ids.end(), 0);
    const std::size_t width = fields.cols;
    const std::vector<std::int64_t> ascending(width, 1);
    const std::uint64_t by = s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
    orlith_core::value::stable_sort_by_compare(std::span<std::size_t>(ids), [&](std::size_t a, std::size_t b) {
        const std::span<const Value> ka = index.key(a);
        const std::span<const Value> kb = index.key(b);
        // The chosen column decides first, in its own direction. Ties, or by being 0, fall through
        // to all columns ascending from left to right.
        if (by != 0 && by <= width) {
            const Ordering o = compare_key(ka[by - 1], kb[by - 1], s < 0 ? -1 : 1);
            if (o != Ordering::Equal) return o;
        }
        return compare_keys(ka, kb, ascending);
    });

    DistinctKeys out;
    // place inverts ids, turning a first-met number into a sorted position. For rows b, a, b,
    // first_order is 0, 1, 0 and ids is 1, 0, so place is 1, 0 and the groups are 1, 0, 1 with
    // keys a, b.
    std::vector<std::size_t> place(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        place[ids[i]] = i;
        out.keys.push_back(index.key(ids[i]));
    }
    out.group.reserve(rows.size());
    for (const std::size_t id : first_order) out.group.push_back(place[id]);
    return out;
}

}  // namespace orlith_functions::dynamic
