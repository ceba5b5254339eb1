#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace orlith_core::json {
class Sink;
class Source;
}  // namespace orlith_core::json

namespace orlith_engine {

// The one-line text of a JSON value the engine hands out: keys ascending,
// floats as the document writes them (5.0, 0.00001, 1e+16; non-finite as
// null), invalid UTF-8 as U+FFFD.
std::string json_text(const nlohmann::json& value);

// Any JSON value over a record sink: integers as integers, floats as the
// document writes them, objects with keys ascending.
void write_json(orlith_core::json::Sink& out, const nlohmann::json& value);
// Any JSON value as it stands in the source: an integer stays an integer of
// its sign, a fraction or exponent makes a float; a key given twice keeps the
// later value.
nlohmann::json read_json(orlith_core::json::Source& in);

}  // namespace orlith_engine
