#include "rows.h"

#include <gtest/gtest.h>

#include "orlith_functions/registry.h"

namespace test {

Value grid(std::size_t rows, std::size_t cols, std::initializer_list<double> numbers) {
    std::vector<Value> data;
    for (const double x : numbers) data.push_back(number(x));
    return arr(rows, cols, std::move(data));
}

std::string run_row(orlith_functions::Fn fn, std::vector<Arg> args) {
    Ctx ctx;
    return show(fn(args, ctx));
}

std::string run_written(orlith_functions::Fn fn, std::vector<Value> args) {
    std::vector<Arg> written_args;
    for (Value& v : args) written_args.push_back(written(std::move(v)));
    return run_row(fn, std::move(written_args));
}

std::string call_named(std::string_view name, std::vector<Arg> args) {
    const orlith_functions::FnSpec* spec = orlith_functions::lookup(name);
    if (!spec) return "unknown " + std::string(name);
    Ctx ctx;
    return show(orlith_functions::call(*spec, args, ctx));
}

std::string call_written(std::string_view name, std::vector<Value> args) {
    std::vector<Arg> written_args;
    for (Value& v : args) written_args.push_back(written(std::move(v)));
    return call_named(name, std::move(written_args));
}

void check_calls(const std::vector<CallCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CallCase& c = cases[i];
        EXPECT_EQ(show(run(c.fn, c.args, c.direct)), c.result) << c.fn << ", case " << i;
    }
}

void expect_outcomes(const std::vector<Outcome>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

}  // namespace test
