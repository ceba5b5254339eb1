#include <utility>

#include "index/key_hash.h"
#include "orlith_core/parse.h"
#include "orlith_functions/criterion.h"
#include "orlith_functions/lookup_index.h"

namespace orlith_functions {
namespace {

using orlith_core::value::Array;
using orlith_core::value::Value;

// Texts equal character by character after the one-character lower-casing.
bool same_criteria_text(std::string_view a, std::string_view b) noexcept {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
        if (criteria::lower_char(orlith_core::utf8::decode(a, i)) != criteria::lower_char(orlith_core::utf8::decode(b, j)))
            return false;
    return i == a.size() && j == b.size();
}

}  // namespace

std::shared_ptr<const CriteriaIndex> CriteriaIndex::build(const Array& range) {
    const std::vector<Value>& data = range.data;
    if (data.size() >= UINT32_MAX) return nullptr;
    std::shared_ptr<CriteriaIndex> index(new CriteriaIndex(data.size()));
    // (class, position) for each cell a class holds; a text reading as a number is in two.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> members;
    members.reserve(data.size());
    // False when the hash met a value unequal to its class.
    const auto add = [&](Kind kind, std::uint64_t hash, double number, std::uint32_t at) {
        bool added = false;
        const std::uint32_t c = index->classes_.insert(hash, added);
        if (added) {
            index->kinds_.push_back(Class{kind, at, number});
        } else {
            const Class& known = index->kinds_[c];
            if (known.kind != kind) return false;
            if (kind == Kind::Text ? !same_criteria_text(data[known.text].as_text().view(), data[at].as_text().view())
                                   : known.number != number)
                return false;
        }
        members.emplace_back(c, at);
        return true;
    };
    for (std::size_t k = 0; k < data.size(); ++k) {
        const Value& v = data[k];
        const auto at = static_cast<std::uint32_t>(k);
        bool kept = true;
        if (v.is_number()) {
            if (std::isnan(v.as_number())) return nullptr;
            const double n = key_hash::normal_number(v.as_number());
            kept = add(Kind::Number, key_hash::number(n), n, at);
        } else if (v.is_bool()) {
            kept = add(Kind::Bool, key_hash::boolean(v.as_bool()), v.as_bool() ? 1 : 0, at);
        } else if (v.is_text()) {
            const std::string_view text = v.as_text().view();
            kept = add(Kind::Text, key_hash::criteria_text(text), 0, at);
            if (const auto n = orlith_core::parse::parse_number_text(text); kept && n) {
                if (std::isnan(*n)) return nullptr;
                const double normal = key_hash::normal_number(*n);
                kept = add(Kind::Number, key_hash::number(normal), normal, at);
            }
        }
        if (!kept) return nullptr;
    }
    // Grouped by class, positions ascending within each (the members came in order).
    index->starts_.assign(std::size_t{index->classes_.size()} + 1, 0);
    for (const auto& m : members) ++index->starts_[m.first + 1];
    for (std::size_t c = 1; c < index->starts_.size(); ++c) index->starts_[c] += index->starts_[c - 1];
    index->positions_.resize(members.size());
    std::vector<std::uint32_t> next(index->starts_.begin(), index->starts_.end() - 1);
    for (const auto& m : members) index->positions_[next[m.first]++] = m.second;
    return index;
}

std::optional<std::span<const std::uint32_t>> CriteriaIndex::matches(const criteria::Criterion& criterion,
                                                                     const Array& range) const {
    const auto eq = criterion.equality();
    if (!eq) return std::nullopt;
    using CK = criteria::Criterion::Kind;
    std::uint64_t hash = 0;
    if (eq->kind == CK::Number) hash = key_hash::number(eq->number);
    else if (eq->kind == CK::Bool) hash = key_hash::boolean(eq->boolean);
    else hash = key_hash::criteria_text(eq->text);
    const std::uint32_t c = classes_.find(hash);
    const Kind wanted = eq->kind == CK::Number ? Kind::Number : eq->kind == CK::Bool ? Kind::Bool : Kind::Text;
    if (c == HashClasses::NONE || kinds_[c].kind != wanted) return std::span<const std::uint32_t>();
    // Another class may share the criterion's hash: check one of its cells.
    if (!criterion.matches(range.data[positions_[starts_[c]]])) return std::span<const std::uint32_t>();
    return std::span<const std::uint32_t>(positions_).subspan(starts_[c], starts_[c + 1] - starts_[c]);
}

std::size_t CriteriaIndex::bytes() const noexcept {
    return sizeof(CriteriaIndex) + classes_.bytes() + kinds_.capacity() * sizeof(Class) +
           (starts_.capacity() + positions_.capacity()) * sizeof(std::uint32_t);
}

}  // namespace orlith_functions
