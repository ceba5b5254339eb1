#include "orlith_engine/json_text.h"

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/json/source.h"
#include "orlith_core/json/writer.h"

namespace orlith_engine {

using nlohmann::json;
namespace oj = orlith_core::json;

void write_json(oj::Sink& out, const json& value) {
    switch (value.type()) {
        case json::value_t::object:
            out.begin_object();
            for (const auto& [key, member] : value.items()) {
                out.key(key);
                write_json(out, member);
            }
            out.end_object();
            return;
        case json::value_t::array:
            out.begin_array();
            for (const json& element : value) write_json(out, element);
            out.end_array();
            return;
        case json::value_t::string: out.string(value.get_ref<const json::string_t&>()); return;
        case json::value_t::boolean: out.boolean(value.get<bool>()); return;
        case json::value_t::number_unsigned: out.uint(value.get<std::uint64_t>()); return;
        case json::value_t::number_integer: out.sint(value.get<std::int64_t>()); return;
        case json::value_t::number_float: out.f64(value.get<double>()); return;
        case json::value_t::null:
        case json::value_t::binary:
        case json::value_t::discarded: out.null(); return;
    }
}

// Nesting is bounded by the source, which refuses documents deeper than its limit.
json read_json(oj::Source& in) {
    switch (in.peek()) {
        case oj::Kind::Null: in.null(); return nullptr;
        case oj::Kind::Bool: return in.boolean();
        case oj::Kind::Number: {
            const oj::Number n = in.number();
            if (n.type == oj::Number::PosInt) return n.u;
            if (n.type == oj::Number::NegInt) return n.i;
            return n.f;
        }
        case oj::Kind::String: return std::string(in.string());
        case oj::Kind::Array: {
            json list = json::array();
            in.begin_array();
            while (in.next_element()) list.push_back(read_json(in));
            return list;
        }
        case oj::Kind::Object: {
            json object = json::object();
            in.begin_object();
            std::string_view key;
            while (in.next_key(key)) {
                std::string name(key);
                object[std::move(name)] = read_json(in);
            }
            return object;
        }
        case oj::Kind::End:
        case oj::Kind::Invalid: break;
    }
    in.invalid_type("any JSON value");
}

std::string json_text(const json& value) {
    std::string text;
    oj::Writer out(text, oj::Writer::Layout::Compact);
    write_json(out, value);
    return text;
}

}  // namespace orlith_engine
