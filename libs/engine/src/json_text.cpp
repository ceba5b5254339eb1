#include "orlith_engine/json_text.h"

#include <nlohmann/json.hpp>

#include "orlith_core/json/writer.h"

namespace orlith_engine {
namespace {

using nlohmann::json;
using orlith_core::json::Writer;

void write(Writer& out, const json& value) {
    switch (value.type()) {
        case json::value_t::object:
            out.begin_object();
            for (const auto& [key, member] : value.items()) {
                out.key(key);
                write(out, member);
            }
            out.end_object();
            return;
        case json::value_t::array:
            out.begin_array();
            for (const json& element : value) write(out, element);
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

}  // namespace

std::string json_text(const nlohmann::json& value) {
    std::string text;
    Writer out(text, Writer::Layout::Compact);
    write(out, value);
    return text;
}

}  // namespace orlith_engine
