/*
 * Times financial functions on inputs that make them work hard: rate searches over 10,000 cash
 * flows, bond yields over 30 years, and sums or schedules over millions of periods. The rate
 * searches come in pairs, one with a solution and one without, so the cost of giving up can be set
 * against the cost of converging. Arguments are prepared outside the timed loop, and all cases
 * call through one small helper.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/registry.h"
#include "no_ctx.h"

using orlith_core::value::Array;
using orlith_core::value::Value;
using orlith_functions::Arg;

namespace {

Value column(std::vector<Value> data) { return Value::from(Array::column(std::move(data))); }

// Looks the name up and makes a fresh context on each call, so the timed loops here include the
// registry lookup. The name must be registered, as the result is dereferenced at once.
Value run(std::string_view name, const std::vector<Arg>& args) {
    NoCtx ctx;
    return orlith_functions::call(*orlith_functions::lookup(name), args, ctx);
}

constexpr int FLOWS = 10'000;

std::vector<Value> flows() {
    std::vector<Value> v;
    v.push_back(Value::number(-1'000'000));
    // The 9,999 inflows cycle through 150 to 156 and add up to 1,529,844, more than the 1,000,000
    // paid out. With a single sign change this gives exactly one rate of return, and a positive
    // one.
    for (int i = 1; i < FLOWS; ++i) v.push_back(Value::number(150 + i % 7));
    return v;
}

// Flows with no sign change have no root: every start and the whole grid are tried.
std::vector<Value> rootless_flows() {
    std::vector<Value> v = flows();
    // Turning the outlay positive leaves no negative flow, so no rate above -1 can bring the
    // present value to zero.
    v.front() = Value::number(1'000'000);
    return v;
}

Value days() {
    std::vector<Value> d;
    // One date per flow, 30 days apart. The first is the earliest, as XIRR requires, and the last
    // is 36526 + 30 * 9,999 = 336,496.
    for (int i = 0; i < FLOWS; ++i) d.push_back(Value::number(36526 + 30 * i));
    return column(std::move(d));
}

void BM_Irr10000Flows(benchmark::State& state) {
    const std::vector<Arg> args{{column(flows()), false}};
    for (auto _ : state) benchmark::DoNotOptimize(run("IRR", args));
}
BENCHMARK(BM_Irr10000Flows)->Unit(benchmark::kMillisecond);

void BM_IrrWithoutRoot10000Flows(benchmark::State& state) {
    const std::vector<Arg> args{{column(rootless_flows()), false}};
    for (auto _ : state) benchmark::DoNotOptimize(run("IRR", args));
}
BENCHMARK(BM_IrrWithoutRoot10000Flows)->Unit(benchmark::kMillisecond);

void BM_Xirr10000Flows(benchmark::State& state) {
    const std::vector<Arg> args{{column(flows()), false}, {days(), false}};
    for (auto _ : state) benchmark::DoNotOptimize(run("XIRR", args));
}
BENCHMARK(BM_Xirr10000Flows)->Unit(benchmark::kMillisecond);

void BM_XirrWithoutRoot10000Flows(benchmark::State& state) {
    const std::vector<Arg> args{{column(rootless_flows()), false}, {days(), false}};
    for (auto _ : state) benchmark::DoNotOptimize(run("XIRR", args));
}
BENCHMARK(BM_XirrWithoutRoot10000Flows)->Unit(benchmark::kMillisecond);

void BM_Cumipmt10MillionPeriods(benchmark::State& state) {
    // Rate, number of periods, present value, first period, last period and payment type. Periods
    // 1 to 10,000,001 are summed, about half of the loan's term.
    const std::vector<Arg> args{{Value::number(0.0001), false}, {Value::number(20'000'000), false},
                                {Value::number(1e6), false},   {Value::number(1), false},
                                {Value::number(10'000'001), false}, {Value::number(0), false}};
    for (auto _ : state) benchmark::DoNotOptimize(run("CUMIPMT", args));
}
BENCHMARK(BM_Cumipmt10MillionPeriods)->Unit(benchmark::kMillisecond);

void BM_CoupnumOver9999Years(benchmark::State& state) {
    // Serials 1 to 2,958,465 span about 8,100 years, which at four coupons a year makes some
    // 32,400 coupons.
    const std::vector<Arg> args{{Value::number(1), false}, {Value::number(2958465), false}, {Value::number(4), false}};
    for (auto _ : state) benchmark::DoNotOptimize(run("COUPNUM", args));
}
BENCHMARK(BM_CoupnumOver9999Years)->Unit(benchmark::kMicrosecond);

std::vector<Arg> numbers(std::initializer_list<double> xs) {
    std::vector<Arg> out;
    for (double x : xs) out.push_back({Value::number(x), false});
    return out;
}

double day(int y, int m, int d) {
    // The result is dereferenced directly, so y, m and d must form a date that exists in the 1900
    // system.
    return *orlith_core::date::serial_from_ymd(orlith_core::date::DateSystem::D1900, y, m, d);
}

// A 30-year semiannual bond off its coupon dates: 60 coupons summed per bisection step.
void BM_Yield30YearSemiannual(benchmark::State& state) {
    const std::vector<Arg> args = numbers({day(2008, 2, 15), day(2038, 2, 1), 0.0575, 95.04287, 100, 2, 0});
    for (auto _ : state) benchmark::DoNotOptimize(run("YIELD", args));
}
BENCHMARK(BM_Yield30YearSemiannual)->Unit(benchmark::kMillisecond);

void BM_Oddfyield30Year(benchmark::State& state) {
    // Settlement, maturity, issue and first coupon come first. From issue on 15 October to the
    // first coupon on 1 March is shorter than the regular six months, which makes the first period
    // odd.
    const std::vector<Arg> args =
        numbers({day(2008, 11, 11), day(2038, 3, 1), day(2008, 10, 15), day(2009, 3, 1), 0.0785, 98.5, 100, 2, 1});
    for (auto _ : state) benchmark::DoNotOptimize(run("ODDFYIELD", args));
}
BENCHMARK(BM_Oddfyield30Year)->Unit(benchmark::kMillisecond);

void BM_Vdb10MillionPeriods(benchmark::State& state) {
    // Start 0 and end 1e7 cover the whole life of the asset, so no period is left out.
    const std::vector<Arg> args = numbers({1e6, 1e3, 1e7, 0, 1e7});
    for (auto _ : state) benchmark::DoNotOptimize(run("VDB", args));
}
BENCHMARK(BM_Vdb10MillionPeriods)->Unit(benchmark::kMillisecond);

void BM_Db10MillionPeriods(benchmark::State& state) {
    // Asks for the last period of the life, whose depreciation depends on all the periods before
    // it.
    const std::vector<Arg> args = numbers({1e6, 1e3, 1e7, 1e7});
    for (auto _ : state) benchmark::DoNotOptimize(run("DB", args));
}
BENCHMARK(BM_Db10MillionPeriods)->Unit(benchmark::kMillisecond);

}  // namespace
