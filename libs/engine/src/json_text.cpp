/*
 * Renders a JSON value as compact text through write_json and the project's own Writer, not
 * through the dump() of nlohmann::json.
 */
#include "orlith_engine/json_text.h"

#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/json/any.h"
#include "orlith_core/json/writer.h"

namespace orlith_engine {

using nlohmann::json;
namespace oj = orlith_core::json;

std::string json_text(const json& value) {
    std::string text;
    oj::Writer out(text, oj::Writer::Layout::Compact);
    orlith_core::json::write_json(out, value);
    return text;
}

}  // namespace orlith_engine
