/*
 * Parses the text of an rPr element into a list of children with their attributes, and checks that
 * run lengths divide a text properly. The parser moves one position forward through the text and
 * checks names and values against a fixed table. Anything it doesn't expect ends the whole parse
 * without a result, so callers never get a partial list. Attribute values come back as decoded
 * strings, not converted to their kinds.
 */
#include "orlith_model/features/run_properties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "orlith_core/utf8.h"

namespace orlith_model::features {

namespace {

enum class ValueKind : std::uint8_t { Boolean, Integer, Unsigned, Decimal, Argb, Text, Underline, VertAlign, Scheme };

struct KnownAttr {
    std::string_view name;
    ValueKind kind;
};

struct KnownChild {
    std::string_view name;
    std::initializer_list<KnownAttr> attrs;
};

// The children of a run's properties and what each may carry.
const KnownChild RUN_CHILDREN[] = {
    {"rFont", {{"val", ValueKind::Text}}},
    {"charset", {{"val", ValueKind::Integer}}},
    {"family", {{"val", ValueKind::Integer}}},
    {"b", {{"val", ValueKind::Boolean}}},
    {"i", {{"val", ValueKind::Boolean}}},
    {"strike", {{"val", ValueKind::Boolean}}},
    {"outline", {{"val", ValueKind::Boolean}}},
    {"shadow", {{"val", ValueKind::Boolean}}},
    {"condense", {{"val", ValueKind::Boolean}}},
    {"extend", {{"val", ValueKind::Boolean}}},
    {"color",
     {{"auto", ValueKind::Boolean},
      {"indexed", ValueKind::Unsigned},
      {"rgb", ValueKind::Argb},
      {"theme", ValueKind::Unsigned},
      {"tint", ValueKind::Decimal}}},
    {"sz", {{"val", ValueKind::Decimal}}},
    {"u", {{"val", ValueKind::Underline}}},
    {"vertAlign", {{"val", ValueKind::VertAlign}}},
    {"scheme", {{"val", ValueKind::Scheme}}},
};

bool is_one_of(std::string_view value, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), value) != words.end();
}

// Accepts one to ten ASCII digits, with no sign or space.
bool all_digits(std::string_view text) {
    return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Tests the form of a decoded value without converting it. Words are compared with case, so "True"
// is no Boolean.
bool value_of_kind(std::string_view value, ValueKind kind) {
    switch (kind) {
        case ValueKind::Boolean: return is_one_of(value, {"true", "false", "1", "0"});
        // One minus is allowed; "-" alone leaves nothing to read and fails.
        case ValueKind::Integer: return all_digits(value.starts_with('-') ? value.substr(1) : value);
        case ValueKind::Unsigned: return all_digits(value);
        case ValueKind::Decimal: {
            double number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // The number must fill the whole value. from_chars also reads "inf" and "nan", which
            // the finite test turns away.
            return !value.empty() && error == std::errc() && end == value.data() + value.size() && std::isfinite(number);
        }
        case ValueKind::Argb:
            return value.size() == 8 && std::all_of(value.begin(), value.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
                   });
        case ValueKind::Text: return true;
        case ValueKind::Underline: return is_one_of(value, {"single", "double", "singleAccounting", "doubleAccounting", "none"});
        case ValueKind::VertAlign: return is_one_of(value, {"baseline", "superscript", "subscript"});
        case ValueKind::Scheme: return is_one_of(value, {"none", "major", "minor"});
    }
    return false;
}

// The characters XML 1.0 allows: no control characters but tab, line feed and carriage return, no
// surrogates, and neither 0xFFFE nor 0xFFFF.
bool xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The colon counts as part of a name, so a prefixed name such as "x:b" is read whole and then
// found in no table.
bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

// A strict reader of the few forms an rPr element takes; every step either consumes
// what it expects or gives up.
class RunPropertiesText {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit RunPropertiesText(std::string_view text) : text_(text) {}

    std::optional<std::vector<RunProperty>> read() {
        // Checked once for the whole text, before any character is decoded.
        if (!orlith_core::utf8::valid(text_)) return std::nullopt;
        skip_space();
        if (!literal("<rPr")) return std::nullopt;
        skip_space();
        std::vector<RunProperty> children;
        // A self-closed element is valid and gives an empty list, which differs from no result.
        if (!literal("/>")) {
            if (!literal(">")) return std::nullopt;
            for (;;) {
                skip_space();
                // Has to be tried before read_child, since a child opens with "<" as well.
                if (literal("</rPr")) break;
                auto child = read_child();
                if (!child) return std::nullopt;
                children.push_back(std::move(*child));
            }
            skip_space();
            if (!literal(">")) return std::nullopt;
        }
        skip_space();
        // Nothing but space may follow the element.
        if (at_ != text_.size()) return std::nullopt;
        return children;
    }

private:
    // Accepts only self-closed children from the table, so "<b/>" passes while "<b></b>" and an
    // unknown name fail. Attributes keep the order they were written in.
    std::optional<RunProperty> read_child() {
        if (!literal("<")) return std::nullopt;
        RunProperty child{read_name(), {}};
        const auto known = std::find_if(std::begin(RUN_CHILDREN), std::end(RUN_CHILDREN),
                                        [&](const KnownChild& k) { return k.name == child.name; });
        if (known == std::end(RUN_CHILDREN)) return std::nullopt;
        for (;;) {
            const bool spaced = skip_space();
            if (literal("/>")) return child;
            // Attributes must be separated by space; the space before "/>" is optional.
            if (!spaced) return std::nullopt;
            std::string name = read_name();
            const auto attr = std::find_if(known->attrs.begin(), known->attrs.end(),
                                           [&](const KnownAttr& a) { return a.name == name; });
            if (attr == known->attrs.end()) return std::nullopt;
            const bool repeated = std::any_of(child.attributes.begin(), child.attributes.end(),
                                              [&](const auto& seen) { return seen.first == name; });
            skip_space();
            // A second attribute of the same name fails the parse, so names in a child are unique.
            if (repeated || !literal("=")) return std::nullopt;
            skip_space();
            auto value = read_value();
            if (!value || !value_of_kind(*value, attr->kind)) return std::nullopt;
            child.attributes.push_back({std::move(name), std::move(*value)});
        }
    }

    // May return an empty name, which the table lookups then reject.
    std::string read_name() {
        const std::size_t from = at_;
        while (at_ < text_.size() && name_char(text_[at_])) ++at_;
        return std::string(text_.substr(from, at_ - from));
    }

    // A double-quoted value with its references decoded.
    std::optional<std::string> read_value() {
        if (!literal("\"")) return std::nullopt;
        std::string value;
        while (at_ < text_.size() && text_[at_] != '"') {
            const char c = text_[at_];
            // XML forbids a bare "<" inside an attribute value; it has to come as a reference.
            if (c == '<') return std::nullopt;
            if (c == '&') {
                if (!reference(value)) return std::nullopt;
                continue;
            }
            const std::size_t from = at_;
            if (!xml_char(orlith_core::utf8::decode(text_, at_))) return std::nullopt;
            // Copies the character's own bytes, since decode has moved at_ past it.
            value.append(text_.substr(from, at_ - from));
        }
        if (!literal("\"")) return std::nullopt;
        return value;
    }

    // Expects at_ on the ampersand and moves it behind the semicolon. It may do so before the body
    // is checked, because a failure here ends the whole parse.
    bool reference(std::string& value) {
        const std::size_t end = text_.find(';', at_);
        if (end == std::string_view::npos) return false;
        const std::string_view body = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        for (const auto& [entity, c] : {std::pair{"amp", '&'}, std::pair{"lt", '<'}, std::pair{"gt", '>'},
                                        std::pair{"quot", '"'}, std::pair{"apos", '\''}}) {
            if (body == entity) {
                value.push_back(c);
                return true;
            }
        }
        if (!body.starts_with('#')) return false;
        // XML takes only a lowercase x for hexadecimal: "&#x41;" leaves "41" to be read in base 16
        // and gives "A".
        const bool hex = body.size() > 1 && body[1] == 'x';
        const std::string_view number = body.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), code, hex ? 16 : 10);
        // Rejects "&#;", trailing characters, numbers too large for 32 bits, and codes such as 0
        // that XML doesn't allow.
        if (number.empty() || error != std::errc() || stop != number.data() + number.size() || !xml_char(code))
            return false;
        orlith_core::utf8::encode(code, value);
        return true;
    }

    // Consumes the text only on a match, so callers can try one form after another from the same
    // position.
    bool literal(std::string_view expected) {
        if (!text_.substr(at_).starts_with(expected)) return false;
        at_ += expected.size();
        return true;
    }

    // Tells whether there was any space, which read_child needs to know between attributes.
    bool skip_space() {
        const std::size_t from = at_;
        while (at_ < text_.size() && xml_space(text_[at_])) ++at_;
        return at_ > from;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// UTF-8 continuation bytes have the top bits 10, so any other byte begins a character. The text's
// end counts as a boundary too.
bool starts_character(std::string_view text, std::size_t at) {
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::optional<std::vector<RunProperty>> parse_run_properties(std::string_view text) {
    return RunPropertiesText(text).read();
}

// Lengths are in bytes, must end on character boundaries and must add up to the whole text. For a
// two-byte character followed by "a", lengths 2 and 1 fit, while 1 and 2 would cut the first
// character.
bool runs_fit(std::string_view text, std::span<const TextRun> runs) noexcept {
    std::uint64_t at = 0;
    for (const TextRun& run : runs) {
        at += run.length;
        // The size test comes first, so the byte looked at is never past the end.
        if (at > text.size() || !starts_character(text, static_cast<std::size_t>(at))) return false;
    }
    return at == text.size();
}

}  // namespace orlith_model::features
