/*
 * Converts between nlohmann::json trees and the streaming Sink and Source interfaces. Writing
 * walks the tree and sends one event per value, with begin and end events around containers;
 * reading looks at the next kind, pulls that value and builds the tree from the inside out. Both
 * recurse once per nesting level and keep unsigned, signed and floating numbers apart, so large
 * integers don't pass through a double.
 */
#include "orlith_core/json/any.h"

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/json/sink.h"
#include "orlith_core/json/source.h"

namespace orlith_core::json {

void write_json(Sink& out, const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            out.begin_object();
            for (const auto& [key, member] : value.items()) {
                out.key(key);
                write_json(out, member);
            }
            out.end_object();
            return;
        case nlohmann::json::value_t::array:
            out.begin_array();
            for (const nlohmann::json& element : value) write_json(out, element);
            out.end_array();
            return;
        case nlohmann::json::value_t::string: out.string(value.get_ref<const nlohmann::json::string_t&>()); return;
        case nlohmann::json::value_t::boolean: out.boolean(value.get<bool>()); return;
        case nlohmann::json::value_t::number_unsigned: out.uint(value.get<std::uint64_t>()); return;
        case nlohmann::json::value_t::number_integer: out.sint(value.get<std::int64_t>()); return;
        case nlohmann::json::value_t::number_float: out.f64(value.get<double>()); return;
        case nlohmann::json::value_t::null:
        // Binary and discarded values have no JSON form, so they are written as null too.
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded: out.null(); return;
    }
}

// Nesting is bounded by the source, which refuses documents deeper than its limit.
nlohmann::json read_json(Source& in) {
    switch (in.peek()) {
        case Kind::Null: in.null(); return nullptr;
        case Kind::Bool: return in.boolean();
        case Kind::Number: {
            const Number n = in.number();
            // The type tells which of the three number fields holds the value.
            if (n.type == Number::PosInt) return n.u;
            if (n.type == Number::NegInt) return n.i;
            return n.f;
        }
        case Kind::String: return std::string(in.string());
        case Kind::Array: {
            nlohmann::json list = nlohmann::json::array();
            in.begin_array();
            while (in.next_element()) list.push_back(read_json(in));
            return list;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            in.begin_object();
            std::string_view key;
            while (in.next_key(key)) {
                // The key needs its own copy: the right side of the assignment below runs first,
                // and reading the nested value can overwrite the buffer the view points into. With
                // a duplicate key the last value wins.
                std::string name(key);
                object[std::move(name)] = read_json(in);
            }
            return object;
        }
        case Kind::End:
        case Kind::Invalid: break;
    }
    in.invalid_type("any JSON value");
}

}  // namespace orlith_core::json
