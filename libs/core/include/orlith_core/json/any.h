#pragma once

#include <nlohmann/json_fwd.hpp>

namespace orlith_core::json {

class Sink;
class Source;

// Any JSON value over a record sink: integers as integers, floats as the
// document writes them, objects with keys ascending.
void write_json(Sink& out, const nlohmann::json& value);
// Any JSON value as it stands in the source: an integer stays an integer of
// its sign, a fraction or exponent makes a float; a key given twice keeps the
// later value.
nlohmann::json read_json(Source& in);

}  // namespace orlith_core::json
