/*
 * Finds which cell formats are drawn as checkboxes by following numbered links between property
 * bags. checkbox_complements lists the bags and gives one flag for each mapped entry, and
 * xf_is_checkbox later uses a format's complement index to look up its flag. The two must agree on
 * order, since a flag is known only by its position.
 */
#include "orlith_xlsx/feature_bags/checkbox.h"

#include <optional>
#include <string_view>

#include "orlith_core/utf8.h"

namespace orlith_xlsx::feature_bags {
namespace {

// The bag number of the first bagId child whose k is the key.
std::optional<std::uint32_t> pointer(const xml::El& bag, std::string_view key) {
    for (const xml::El& id : bag.kids("bagId")) {
        if (id.attr("k") == key) return xml::read_u32(id.text);
    }
    return std::nullopt;
}

// The bag at the number when it has the type.
const xml::El* bag_of_type(const std::vector<const xml::El*>& bags, std::optional<std::uint32_t> n,
                           std::string_view type) {
    // An absent number and one past the end both give null, so the result of pointer can be passed
    // in unchecked.
    if (!n || *n >= bags.size()) return nullptr;
    const xml::El* bag = bags[*n];
    return bag->attr("type") == type ? bag : nullptr;
}

// Follows entry, XFComplement, XFControls, Checkbox; a missing bag or one of another type anywhere
// on the way gives false.
bool leads_to_checkbox(const std::vector<const xml::El*>& bags, const xml::El& entry) {
    const xml::El* complement = bag_of_type(bags, xml::read_u32(entry.text), "XFComplement");
    if (complement == nullptr) return false;
    const xml::El* controls = bag_of_type(bags, pointer(*complement, "XFControls"), "XFControls");
    if (controls == nullptr) return false;
    return bag_of_type(bags, pointer(*controls, "CellControl"), "Checkbox") != nullptr;
}

}  // namespace

CheckboxFlags checkbox_complements(std::span<const xml::El> root_children) {
    std::vector<const xml::El*> bags;
    for (const xml::El& el : root_children) {
        // A bag's number is its position here, so other elements must not take a place.
        if (el.name == "bag") bags.push_back(&el);
    }
    const xml::El* complements = nullptr;
    for (const xml::El* bag : bags) {
        if (bag->attr("type") == "XFComplements") {
            complements = bag;
            break;
        }
    }
    if (complements == nullptr) return {};
    const xml::El* mapping = nullptr;
    for (const xml::El& a : complements->kids("a")) {
        if (a.attr("k") == "MappedFeaturePropertyBags") {
            mapping = &a;
            break;
        }
    }
    if (mapping == nullptr) return {};
    CheckboxFlags flags;
    for (const xml::El& entry : mapping->kids("bagId")) {
        if (flags.size() == MAX_COMPLEMENTS) break;
        // A false is pushed as well, since skipping it would shift the index of each later entry.
        flags.push_back(leads_to_checkbox(bags, entry));
    }
    return flags;
}

bool xf_is_checkbox(const xml::El& xf, const CheckboxFlags& flags) {
    const xml::El* ext_list = xf.child("extLst");
    if (ext_list == nullptr) return false;
    for (const xml::El& ext : ext_list->kids("ext")) {
        const auto uri = ext.attr("uri");
        if (!uri || !orlith_core::utf8::eq_ignore_ascii_case(*uri, XF_COMPLEMENT_URI)) continue;
        const xml::El* complement = ext.child("xfComplement");
        if (complement == nullptr) continue;
        const auto i = complement->attr_u32("i");
        // An index past the flags, as after the cap, counts as no checkbox, and the search goes on
        // to the next ext.
        if (i && *i < flags.size() && flags[*i]) return true;
    }
    return false;
}

}  // namespace orlith_xlsx::feature_bags
