#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "literal_items.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "ref_text.h"

namespace orlith_xlsx::chart {
namespace {

constexpr std::string_view REFERENCE_KINDS[] = {"numRef", "strRef", "multiLvlStrRef"};

constexpr std::pair<std::string_view, bool> LITERAL_KINDS[] = {{"numLit", false}, {"strLit", true}};
constexpr std::pair<std::string_view, bool> CACHE_KINDS[] = {{"numCache", false}, {"strCache", true}};

// A number point that is not a number, or a cached point without a readable index, is
// left out alone: one broken point must not make the whole list unreadable.
bool good_point(const xml::El& point, const xml::El* v, bool text, bool cached) {
    if (!v || (cached && !xml::read_u32(point.attr("idx").value_or("")))) return false;
    if (text) return true;
    const auto number = orlith_core::num::read_decimal(orlith_core::utf8::trim(v->text));
    return number && std::isfinite(*number);
}

// A good point as an array item: text quoted with its quotes doubled.
std::string item_text(const xml::El& v, bool quoted) {
    if (!quoted) return std::string(orlith_core::utf8::trim(v.text));
    std::string out = "\"";
    for (const char c : v.text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string array_text(const std::vector<std::string>& items) {
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        out += items[i];
    }
    return out + "}";
}

// The good points as an array constant, in document order.
std::string literal_text(const xml::El& literal, bool quoted, bool cached) {
    std::vector<std::string> items;
    for (const auto& point : literal.kids("pt")) {
        const auto* v = point.child("v");
        if (good_point(point, v, quoted, cached)) items.push_back(item_text(*v, quoted));
    }
    return array_text(items);
}

// A number literal keeps its point count: a point it counts but does not hold, or holds
// broken, is a gap item, which the writer leaves out again at its index. Points stay in
// document order; one whose index lies ahead moves there. A count past what a cache may
// hold fills no gaps, so a lying count cannot make a huge array.
std::string number_literal_text(const xml::El& literal) {
    constexpr std::uint32_t MAX_COUNTED_POINTS = 100'000;
    const auto* count_element = literal.child("ptCount");
    const auto count = count_element ? xml::read_u32(count_element->attr("val").value_or("")) : std::nullopt;
    if (!count || *count > MAX_COUNTED_POINTS) return literal_text(literal, false, false);
    std::vector<std::string> items;
    for (const auto& point : literal.kids("pt")) {
        const auto* v = point.child("v");
        if (!good_point(point, v, false, false)) continue;
        const auto index = xml::read_u32(point.attr("idx").value_or(""));
        if (index && *index < *count) items.resize(std::max<std::size_t>(items.size(), *index), std::string(GAP_ITEM));
        items.push_back(item_text(*v, false));
    }
    items.resize(std::max<std::size_t>(items.size(), *count), std::string(GAP_ITEM));
    return array_text(items);
}

// Whether "_xl" stands in the text, in any ASCII case.
bool has_file_prefix(std::string_view text) noexcept {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        if (text[i] == '_' && (text[i + 1] | 0x20) == 'x' && (text[i + 2] | 0x20) == 'l') return true;
    }
    return false;
}

// A literal's or cache's points as data text.
std::string points_text(const xml::El& literal, bool quoted, bool cached) {
    // A literal counted empty is how no data is written; "{}" would save back as one point.
    const auto* count = literal.child("ptCount");
    if (count && count->attr("val") == "0" && !literal.child("pt")) return std::string();
    return quoted || cached ? literal_text(literal, quoted, cached) : number_literal_text(literal);
}

// The cached points of a reference without a formula, as a pivot chart of another
// program may write it: they are all the data there is.
std::optional<std::string> cached_points(const xml::El& reference) {
    for (const auto& [kind, quoted] : CACHE_KINDS) {
        if (const auto* cache = reference.child(kind)) return points_text(*cache, quoted, true);
    }
    return std::nullopt;
}

}  // namespace

bool names_a_reference(std::string_view name) {
    const auto parsed = orlith_formula::parser::parse_syntax(name);
    return parsed && parsed->is(orlith_formula::ast::Expr::Kind::Ref);
}

std::string ref_text(std::string_view formula) {
    std::string_view text = orlith_core::utf8::trim(formula);
    if (text.starts_with('=')) text.remove_prefix(1);
    // Only the file form's "_xl" prefixes differ from the program form; a plain reference
    // is kept as it stands without parsing it twice.
    if (!has_file_prefix(text)) return std::string(text);
    std::string program = fmla::from_file(text);
    return fmla::text_to_file(program) == text ? program : std::string(text);
}

std::string file_ref_text(std::string_view text) {
    std::string file = fmla::text_to_file(text);
    if (file == text) return file;
    return fmla::from_file(file) == text ? file : std::string(text);
}

namespace {

// A reference's formula, unless it is not one and the reference has cached points, as
// the series of another program's pivot chart have ("pt@data 0").
std::optional<std::string> reference_formula(const xml::El& reference) {
    const auto* f = reference.child("f");
    if (!f || orlith_core::utf8::trim(f->text).empty()) return std::nullopt;
    std::string text = ref_text(f->text);
    const bool cached = reference.child("numCache") || reference.child("strCache");
    if (cached && !orlith_formula::parser::parse_syntax(text)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> data_ref(const xml::El* data) {
    if (!data) return std::nullopt;
    const xml::El* formulaless = nullptr;
    for (const auto kind : REFERENCE_KINDS) {
        const auto* reference = data->child(kind);
        if (!reference) continue;
        if (auto formula = reference_formula(*reference)) return formula;
        if (!formulaless) formulaless = reference;
    }
    for (const auto& [kind, quoted] : LITERAL_KINDS) {
        if (const auto* literal = data->child(kind)) return points_text(*literal, quoted, false);
    }
    return formulaless ? cached_points(*formulaless) : std::nullopt;
}

}  // namespace orlith_xlsx::chart
