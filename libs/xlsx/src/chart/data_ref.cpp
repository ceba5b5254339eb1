#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "ref_text.h"

namespace orlith_xlsx::chart {
namespace {

constexpr std::string_view REFERENCE_KINDS[] = {"numRef", "strRef", "multiLvlStrRef"};

// The points as an array constant; text points quoted with their quotes doubled.
std::string literal_text(const xml::El& literal, bool quoted) {
    std::string out = "{";
    bool first = true;
    for (const auto& point : literal.kids("pt")) {
        const auto* v = point.child("v");
        if (!v) continue;
        if (!first) out += ',';
        first = false;
        if (!quoted) {
            out += v->text;
            continue;
        }
        out += '"';
        for (const char c : v->text) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// Whether "_xl" stands in the text, in any ASCII case.
bool has_file_prefix(std::string_view text) noexcept {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        if (text[i] == '_' && (text[i + 1] | 0x20) == 'x' && (text[i + 2] | 0x20) == 'l') return true;
    }
    return false;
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

std::optional<std::string> data_ref(const xml::El* data) {
    if (!data) return std::nullopt;
    for (const auto kind : REFERENCE_KINDS) {
        const auto* reference = data->child(kind);
        if (const auto* f = reference ? reference->child("f") : nullptr) return ref_text(f->text);
    }
    for (const auto& [kind, quoted] : {std::pair{"numLit", false}, std::pair{"strLit", true}}) {
        const auto* literal = data->child(kind);
        if (!literal) continue;
        // A literal counted empty is how no data is written; "{}" would save back as one point.
        const auto* count = literal->child("ptCount");
        if (count && count->attr("val") == "0" && !literal->child("pt")) return std::string();
        return literal_text(*literal, quoted);
    }
    return std::nullopt;
}

}  // namespace orlith_xlsx::chart
