#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_functions/fn_spec.h"
#include "values.h"

// Tables of calls to function rows, one printed result against one expectation per line.
namespace test {

// A rows x cols array of numbers in row order.
Value grid(std::size_t rows, std::size_t cols, std::initializer_list<double> numbers);

// The printed result of a row called with these arguments.
std::string run_row(orlith_functions::Fn fn, std::vector<Arg> args);
// The same with every argument written in the formula.
std::string run_written(orlith_functions::Fn fn, std::vector<Value> args);

// The printed result of the registered function `name` called through the registry.
std::string call_named(std::string_view name, std::vector<Arg> args);
// The same with every argument written in the formula.
std::string call_written(std::string_view name, std::vector<Value> args);

// One registered function called through `call` (or, when `direct`, its
// implementation given an array at a lifted position) per line.
struct CallCase {
    std::string fn;
    std::vector<Arg> args;
    std::string result;
    bool direct = false;
};
void check_calls(const std::vector<CallCase>& cases);

struct Outcome {
    std::string got;
    std::string want;
};
void expect_outcomes(const std::vector<Outcome>& cases);

}  // namespace test
