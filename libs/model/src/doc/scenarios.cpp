#include "orlith_model/doc/scenarios.h"

#include <algorithm>
#include <optional>

#include "orlith_core/json/any.h"
#include "orlith_core/json/record.h"
#include "orlith_core/utf8.h"

namespace orlith_model::scenarios {
namespace {

namespace oj = orlith_core::json;
using workbook::DefinedName;

constexpr std::size_t LITERAL_CHARS = 250;

// A list of any JSON values, each kept as it was written.
struct ValuesCodec {
    static void write(oj::Sink& s, const std::vector<nlohmann::json>& values) {
        s.begin_array();
        for (const nlohmann::json& value : values) oj::write_json(s, value);
        s.end_array();
    }
    static void read(oj::Source& s, std::vector<nlohmann::json>& values) {
        if (s.peek() != oj::Kind::Array) s.invalid_type("a sequence");
        values.clear();
        s.begin_array();
        while (s.next_element()) values.push_back(oj::read_json(s));
    }
};

}  // namespace
}  // namespace orlith_model::scenarios

template <>
struct orlith_core::json::Record<orlith_model::scenarios::Scenario> {
    using Scenario = orlith_model::scenarios::Scenario;
    static constexpr std::string_view name = "Scenario";
    static constexpr FieldOps fields[] = {
        field<&Scenario::name>("name"),
        field<&Scenario::sheet>("sheet"),
        field<&Scenario::changing>("changing"),
        field<&Scenario::values, orlith_model::scenarios::ValuesCodec>("values"),
        field<&Scenario::comment>("comment", Missing::Default),
        field<&Scenario::kept>("kept", Missing::Default, Emit::OmitIfEmpty),
    };
};

namespace orlith_model::scenarios {

bool is_scenario_name(const DefinedName& name) {
    return !name.scope && orlith_core::utf8::eq_ignore_ascii_case(name.name, SCENARIO_NAME);
}

std::string pack_text(std::string_view text) {
    const std::size_t literals = text.size() / LITERAL_CHARS + 1;
    std::string out;
    // Every quote doubled, and each literal's two quotes and "&": never more than this.
    out.reserve(2 * text.size() + 3 * literals);
    out += '"';
    std::size_t in_literal = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (in_literal == LITERAL_CHARS) {
            out += "\"&\"";
            in_literal = 0;
        }
        const std::size_t start = pos;
        orlith_core::utf8::decode(text, pos);
        if (text[start] == '"') out += '"';
        out.append(text, start, pos - start);
        ++in_literal;
    }
    out += '"';
    return out;
}

std::string unpack_text(std::string_view formula) {
    std::string out;
    out.reserve(formula.size());
    std::size_t pos = 0;
    while (pos < formula.size()) {
        const std::size_t open = formula.find('"', pos);
        if (open == std::string_view::npos) break;
        pos = open + 1;
        // Inside the literal: runs up to each quote; a doubled quote is one quote.
        while (pos < formula.size()) {
            const std::size_t quote = formula.find('"', pos);
            if (quote == std::string_view::npos) {
                out.append(formula, pos);
                pos = formula.size();
                break;
            }
            out.append(formula, pos, quote - pos);
            pos = quote + 1;
            if (pos < formula.size() && formula[pos] == '"') {
                out += '"';
                ++pos;
                continue;
            }
            break;
        }
    }
    return out;
}

void store_scenarios(std::vector<DefinedName>& names, const std::vector<Scenario>& list) {
    std::erase_if(names, is_scenario_name);
    if (list.empty()) return;
    std::string text;
    oj::Writer writer(text, oj::Writer::Layout::Compact);
    oj::Codec<std::vector<Scenario>>::write(writer, list);
    names.push_back(DefinedName{.name = std::string(SCENARIO_NAME),
                                .scope = std::nullopt,
                                .formula = pack_text(text),
                                .comment = std::string(SCENARIO_NAME_COMMENT),
                                .hidden = true});
}

std::vector<Scenario> load_scenarios(const std::vector<DefinedName>& names) {
    const auto found = std::find_if(names.begin(), names.end(), is_scenario_name);
    if (found == names.end()) return {};
    auto list = oj::from_text<std::vector<Scenario>>(unpack_text(found->formula));
    if (!list) return {};
    return std::move(list).value();
}

}  // namespace orlith_model::scenarios
