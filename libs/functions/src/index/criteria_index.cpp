/*
 * Finds the cells of a range that meet an equality criterion by hashing instead of scanning. build
 * enters the position of each number, boolean and text under its hash, and gives up with nullptr
 * if one hash would cover unequal cells. matches can therefore test a single cell of a run and
 * answer for the whole run. Its range must be the one the index was built from, since only
 * positions are stored.
 */
#include "index/key_hash.h"
#include "orlith_core/parse.h"
#include "orlith_functions/criterion.h"
#include "orlith_functions/lookup_index.h"

namespace orlith_functions {
namespace {

using orlith_core::value::Array;
using orlith_core::value::Value;

// What a cell is indexed as: a number (or a text read as one), a text, a boolean.
enum Kind : std::uint8_t { NUMBER, TEXT, BOOL };

// Texts equal character by character after the one-character lower-casing.
bool same_criteria_text(std::string_view a, std::string_view b) noexcept {
    // Each text has its own byte offset, because characters that lower-case alike may differ in
    // encoded length.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
        if (criteria::lower_char(orlith_core::utf8::decode(a, i)) != criteria::lower_char(orlith_core::utf8::decode(b, j)))
            return false;
    // Both must be used up, or a text would equal its own prefix.
    return i == a.size() && j == b.size();
}

// The number a cell indexed as one stands for: its own, or its text's.
double number_of(const Value& v) {
    // The fallback 0 is not reached from build, which gives kind NUMBER only to numbers and to
    // texts that parsed as one.
    return key_hash::normal_number(v.is_number() ? v.as_number()
                                                 : orlith_core::parse::parse_number_text(v.as_text().view()).value_or(0));
}

}  // namespace

std::shared_ptr<const CriteriaIndex> CriteriaIndex::build(const Array& range) {
    const std::vector<Value>& data = range.data;
    // Positions are kept in 32 bits.
    if (data.size() >= UINT32_MAX) return nullptr;
    std::vector<HashedPositions::Entry> entries;
    entries.reserve(data.size());
    for (std::size_t k = 0; k < data.size(); ++k) {
        const Value& v = data[k];
        const auto at = static_cast<std::uint32_t>(k);
        if (v.is_number()) {
            if (std::isnan(v.as_number())) return nullptr;
            entries.push_back({key_hash::number(v.as_number()), at, NUMBER});
        } else if (v.is_bool()) {
            entries.push_back({key_hash::boolean(v.as_bool()), at, BOOL});
        } else if (v.is_text()) {
            const std::string_view text = v.as_text().view();
            entries.push_back({key_hash::criteria_text(text), at, TEXT});
            // A text that reads as a number gets a second entry, so a text "5" is found under its
            // text hash and also beside the number 5.
            if (const auto n = orlith_core::parse::parse_number_text(text)) {
                if (std::isnan(*n)) return nullptr;
                entries.push_back({key_hash::number(*n), at, NUMBER});
            }
        }
    }
    // The constructor sorts entries in place by hash, then position, which is the order runs_alike
    // receives below.
    std::shared_ptr<CriteriaIndex> index(new CriteriaIndex(entries));
    // One class under each hash: a probe then stands for the criterion's class
    // once one cell under the hash meets it.
    const bool alike = HashedPositions::runs_alike(entries, [&](const auto& a, const auto& b) {
        if (a.kind != b.kind) return false;
        const Value& x = data[a.position];
        const Value& y = data[b.position];
        if (a.kind == TEXT) return same_criteria_text(x.as_text().view(), y.as_text().view());
        if (a.kind == BOOL) return x.as_bool() == y.as_bool();
        return number_of(x) == number_of(y);
    });
    return alike ? index : nullptr;
}

// No value means the criterion is not an equality and the index cannot answer; an empty span means
// no cell matches. A returned run is in ascending position order and points into the index, so it
// must not outlive it.
std::optional<std::span<const std::uint32_t>> CriteriaIndex::matches(const criteria::Criterion& criterion,
                                                                     const Array& range) const {
    const auto eq = criterion.equality();
    if (!eq) return std::nullopt;
    using CK = criteria::Criterion::Kind;
    const std::uint64_t hash = eq->kind == CK::Number ? key_hash::number(eq->number)
                               : eq->kind == CK::Bool ? key_hash::boolean(eq->boolean)
                                                      : key_hash::criteria_text(eq->text);
    const std::span<const std::uint32_t> run = cells_.find(hash);
    // The criterion's hash may coincide with that of unequal cells, so the first cell is tested.
    if (run.empty() || !criterion.matches(range.data[run.front()])) return std::span<const std::uint32_t>();
    return run;
}

std::size_t CriteriaIndex::bytes() const noexcept { return sizeof(CriteriaIndex) + cells_.bytes(); }

}  // namespace orlith_functions
