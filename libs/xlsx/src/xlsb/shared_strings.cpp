/*
 * Reads the shared-string part into a table whose positions are the indexes that worksheet cells
 * use. The part must be a begin record with two counts, then the items, then an end record. Item
 * order is therefore kept, duplicates stay, and a bad item fails the whole table rather than
 * shifting the ones after it.
 */
#include "orlith_xlsx/xlsb/shared_strings.h"

#include <algorithm>

#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;
using orlith_core::SharedStr;

namespace {

constexpr std::uint16_t ITEM = 19;
constexpr std::uint16_t BEGIN = 159;
constexpr std::uint16_t END = 160;
// A type byte, a size byte, the flags and an empty text's count.
constexpr std::size_t SMALLEST_ITEM = 7;

}  // namespace

Result<std::vector<SharedStr>, IoError> shared_strings(Span part, Budget& budget, ReadReport& report) {
    Records records(part);
    auto first = records.next(report);
    if (!first) return first.error();
    if (!*first || (*first)->type != BEGIN) return invalid("missing shared-string begin record");
    Bytes counts((*first)->payload);
    auto total = counts.u32();
    if (!total) return total.error();
    auto unique = counts.u32();
    if (!unique) return unique.error();
    if (auto r = counts.done(); !r) return r.error();
    // The total is used only for this check; the unique count is the number of items that must
    // follow.
    if (*total < *unique || *unique > MAX_SHARED_STRINGS) {
        return IoError::too_large("invalid or oversized shared-string count");
    }

    // A claimed count of 1000 in a 70-byte part reserves room for 70 / 7 = 10 texts.
    std::vector<SharedStr> texts;
    // The count is the file's word; the part's size bounds what it can really hold.
    texts.reserve(std::min<std::size_t>(*unique, part.size() / SMALLEST_ITEM));
    for (;;) {
        auto next = records.next(report);
        if (!next) return next.error();
        if (!*next) return invalid("missing shared-string end record");
        const Record& record = **next;
        if (record.type == ITEM) {
            // Checked before the item is parsed, so surplus items cost neither memory nor budget.
            if (texts.size() >= *unique) return invalid("too many shared-string items");
            Bytes bytes(record.payload);
            auto text = rich_string(bytes);
            if (!text) return text.error();
            if (auto r = bytes.done(); !r) return r.error();
            // Each text is charged once here, however many cells refer to it later.
            if (auto r = budget.text(text->size()); !r) return r.error();
            texts.emplace_back(*text);
        } else if (record.type == END) {
            if (auto r = records.end(record.payload.size(), report); !r) return r.error();
            // The loop has already refused too many items, so this catches too few.
            if (texts.size() != *unique) return invalid("shared-string count does not match records");
            return texts;
        } else {
            return invalid("unexpected shared-string record");
        }
    }
}

}  // namespace orlith_xlsx::xlsb
