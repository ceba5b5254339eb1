/*
 * Converts a cell value to JSON, calling itself for the elements of an array value.
 */
#include <cmath>
#include <string>

#include "orlith_engine/cmd/inspect.h"

namespace orlith_engine::cmd::inspect {

using orlith_core::value::Value;
using nlohmann::json;

json value_json(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Empty: return json();
    // JSON has no notation for infinity or NaN, so these become null.
    case Value::Kind::Number: return std::isfinite(value.as_number()) ? json(value.as_number()) : json();
    case Value::Kind::Text: return json(value.as_text().str());
    case Value::Kind::Bool: return json(value.as_bool());
    // Wrapped in an object so that an error can be told from a text cell with the same characters.
    case Value::Kind::Error: return json{{"error", std::string(value.as_error().literal())}};
    // The result is a list of rows: 2 rows by 3 columns give two lists of three.
    case Value::Kind::Array: {
        const auto& array = value.as_array();
        json rows = json::array();
        for (std::size_t r = 0; r < array.rows; ++r) {
            json row = json::array();
            for (std::size_t c = 0; c < array.cols; ++c) {
                const Value* element = array.at(r, c);
                // A missing element is written as null to keep the row at full width.
                row.push_back(element ? value_json(*element) : json());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    }
    return json();
}

}  // namespace orlith_engine::cmd::inspect
