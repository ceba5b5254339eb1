// libFuzzer target: any number-format code shows any value, in a cell and through
// TEXT, without a crash or sanitizer report. The input is the code, optionally
// followed by a NUL and bytes that give one more number (their first 8) and a text.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/number_format.h"
#include "orlith_numfmt/text_function.h"

using orlith_core::value::CellError;
using orlith_core::date::DateSystem;
using orlith_core::value::Value;

namespace {

// Numbers that reach every kind of section: signs, fractions, dates and times,
// the largest date, huge, tiny and non-finite.
const double NUMBERS[] = {0.0,     -0.0,         1.0,     -1.0,    0.5,           1234.5678, -1234.5678,
                          0.00125, 45000.75,     60.0,    1.0e15,  2958465.99999, 1.0e300,   -1.0e-300,
                          DBL_MAX, DBL_TRUE_MIN, INFINITY, NAN};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view code = input.substr(0, nul);
    const std::string_view extra = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    std::vector<Value> values;
    for (const double x : NUMBERS) values.push_back(Value::number(x));
    values.push_back(Value());
    values.push_back(Value::boolean(true));
    values.push_back(Value::error(CellError::NA));
    values.push_back(Value::from("text"));
    if (!extra.empty()) {
        double x = 0;
        std::memcpy(&x, extra.data(), std::min(extra.size(), sizeof x));
        values.push_back(Value::number(x));
        values.push_back(Value::from(extra));
    }

    const auto format = orlith_numfmt::NumberFormat::parse(code);
    for (const DateSystem system : {DateSystem::D1900, DateSystem::D1904}) {
        for (const Value& value : values) {
            (void)orlith_numfmt::format_value(value, format, system);
            (void)orlith_numfmt::text_function(value, code, system);
        }
    }
    return 0;
}
