#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/fn_ctx.h"
#include "orlith_calc/eval/operators.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/lift.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/registry.h"
#include "orlith_functions/util.h"

namespace orlith_calc::eval {

using orlith_functions::Arg;
using orlith_functions::FnSpec;

namespace {

// The most arguments a registered function takes; SUM, COUNT and AVERAGE are exempt.
constexpr std::size_t MAX_ARGS = 255;

struct Shape {
    std::uint64_t rows = 1;
    std::uint64_t cols = 1;
};

// The criteria range's shape, which a three-argument SUMIF's sum range takes on.
std::optional<Shape> shape_of(const Ev& e) {
    if (const Area* a = e.single_area()) return Shape{a->rows(), a->cols()};
    if (e.is_ref()) return std::nullopt;
    if (e.is_value() && e.as_value().is_array()) return Shape{e.as_value().as_array().rows, e.as_value().as_array().cols};
    return Shape{};
}

Area resized(const Area& a, Shape shape) {
    Area out = a;
    const auto last = [](std::uint32_t start, std::uint64_t n, std::uint32_t limit) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{start} + n - 1, limit));
    };
    out.range.end.row = last(a.range.start.row, shape.rows, orlith_core::addr::MAX_ROW);
    out.range.end.col = last(a.range.start.col, shape.cols, orlith_core::addr::MAX_COL);
    return out;
}

// The registry lives as long as the program: the aggregates, the commonest
// calls, are looked up once.
struct AggregateSpecs {
    const FnSpec* sum = orlith_functions::lookup("SUM");
    const FnSpec* count = orlith_functions::lookup("COUNT");
    const FnSpec* average = orlith_functions::lookup("AVERAGE");
    const FnSpec* min = orlith_functions::lookup("MIN");
    const FnSpec* max = orlith_functions::lookup("MAX");
};

const AggregateSpecs& aggregate_specs() {
    static const AggregateSpecs specs;
    return specs;
}

// A one-column window's extreme as MIN or MAX reads it: one value that the function
// finds what it would find in the whole window (the first error, else the extreme).
std::optional<Arg> extreme_argument(Host& host, const Ev& e, bool least) {
    const Area* a = e.single_area();
    if (!a || a->is_cell() || a->range.start.col != a->range.end.col) return std::nullopt;
    const auto found = host.column_extreme(a->sheet, a->range, least);
    if (!found) return std::nullopt;
    Value v = found->first_error ? Value::error(*found->first_error)
              : found->best     ? Value::number(*found->best)
                                : Value();
    std::vector<Value> one;
    one.push_back(std::move(v));
    return Arg{Value::from(orlith_core::value::Array::row(std::move(one))), true};
}

// The function this thread found last: a model mostly calls one function over
// and over. Plain bytes, so the thread needs no constructor or destructor for it.
struct LastFound {
    static constexpr std::size_t MAX_NAME = 32;
    char name[MAX_NAME]{};
    std::size_t size = 0;
    const FnSpec* spec = nullptr;
};

// Calls hold exact upper-case names, which spares the aggregates the registry's hashing.
const FnSpec* spec_of(std::string_view name) {
    const AggregateSpecs& specs = aggregate_specs();
    if (name == "SUM") return specs.sum;
    if (name == "COUNT") return specs.count;
    if (name == "AVERAGE") return specs.average;
    thread_local LastFound last;
    if (last.spec && name == std::string_view(last.name, last.size)) return last.spec;
    const FnSpec* spec = orlith_functions::lookup(name);
    if (spec && name.size() <= LastFound::MAX_NAME) {
        std::copy(name.begin(), name.end(), last.name);
        last.size = name.size();
        last.spec = spec;
    }
    return spec;
}

}  // namespace

Ev Evaluator::builtin(std::string_view name, std::span<const Expr> args) {
    if (host.stopped()) return CellError::Calc;
    const FnSpec* spec = spec_of(name);
    if (!spec) {
        const Ev named = this->name(name);
        if (named.is_lambda()) return apply_lambda(*named.as_lambda(), args);
        // At the depth limit a defined name cannot be read: that is the limit's
        // #CALC!, not an unknown name, so deep recursion of a lambda name says so.
        if (depth >= MAX_DEPTH) return CellError::Calc;
        return CellError::Name;
    }
    if (args.size() < spec->min || args.size() > spec->max) return CellError::Value;
    const AggregateSpecs& aggregates = aggregate_specs();
    if (spec == aggregates.sum || spec == aggregates.count || spec == aggregates.average)
        return aggregate(spec->name, args);

    FnCtx ctx(*this);
    ctx.arg_trees = args;
    const bool resize_sum_range = (spec->name == "SUMIF" || spec->name == "AVERAGEIF") && args.size() == 3;
    std::optional<Shape> criteria_shape;
    std::vector<Arg> prepared;
    prepared.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        Ev e = eval(args[i]);
        if (spec->category == orlith_functions::Category::Database && i == 2)
            if (const Area* a = e.single_area()) ctx.criteria = *a;
        if (resize_sum_range && i == 0) criteria_shape = shape_of(e);
        if (resize_sum_range && i == 2 && criteria_shape)
            if (const Area* a = e.single_area()) e = resized(*a, *criteria_shape);
        if (spec == aggregates.min || spec == aggregates.max)
            if (auto window = extreme_argument(host, e, spec == aggregates.min)) {
                prepared.push_back(std::move(*window));
                continue;
            }
        prepared.push_back(argument(e));
    }
    if (prepared.size() > MAX_ARGS) return CellError::Value;
    Value result = orlith_functions::lift::call_lifted(*spec, prepared, ctx);
    if (result.is_array()) host.charge(result.as_array().data.size());
    return result;
}

Arg Evaluator::argument(const Ev& e) {
    if (!e.is_ref() || e.as_areas().size() < 2) return {deref(e), e.is_ref()};
    // Several areas become one row; its size is known before anything is read.
    const Areas& areas = e.as_areas();
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area a = clipped(areas[i]);
        total += std::min(a.cells(), MAX_AREA_CELLS + 1);
        if (total > MAX_AREA_CELLS) return {Value::error(CellError::Num), true};
    }
    std::vector<Value> values;
    values.reserve(total);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        Value v = area_value(areas[i]);
        if (v.is_array()) {
            const auto& data = v.as_array().data;
            values.insert(values.end(), data.begin(), data.end());
        } else {
            values.push_back(std::move(v));
        }
    }
    return {Value::from(Array::row(std::move(values))), true};
}

// SUM, COUNT and AVERAGE stream the cells of large areas through the host, with
// no array and no registry call per cell. SUM adds its numbers one by one and
// AVERAGE takes them into the library's compensated sum, each in the order the
// function itself does, so a formula gives the bits a direct call gives.
Ev Evaluator::aggregate(std::string_view name, std::span<const Expr> args) {
    const bool sums = name == "SUM";
    const bool averages = name == "AVERAGE";
    const bool counts = !sums && !averages;
    const FnSpec* const count_spec = aggregate_specs().count;
    double sum = 0;
    orlith_functions::math::CompensatedSum total;
    std::uint64_t count = 0;
    std::optional<CellError> first_error;
    const auto keep = [&](CellError e) {
        if (!first_error) first_error = e;
    };
    const auto take = [&](double x) {
        if (averages) total.add(x);
        else if (sums) sum += x;
        count += count < UINT64_MAX;
    };
    // One value as SUM and AVERAGE collect its numbers, or as COUNT counts it.
    const auto add = [&](const Value& v, bool from_ref) {
        if (!aggregate_specs().sum || !count_spec) return keep(CellError::Name);
        const Arg arg{v, from_ref};
        if (!counts) {
            const auto walked = orlith_functions::util::each_number({&arg, 1}, take);
            if (!walked) keep(walked.error());
            return;
        }
        FnCtx ctx(*this);
        const Value r = orlith_functions::lift::call_lifted(*count_spec, {&arg, 1}, ctx);
        if (!r.is_number()) return keep(r.is_error() ? r.as_error() : CellError(CellError::Value));
        if (r.as_number() > 0) count += orlith_core::num::saturating_cast<std::uint64_t>(r.as_number());
    };
    // A one-column window's totals stand for its numbers taken onto nothing yet.
    const auto from_totals = [&](const Area& area) {
        if (area.range.start.col != area.range.end.col || sum != 0 || total.sum != 0 || total.lost != 0) return false;
        const auto totals = host.column_totals(area.sheet, area.range);
        if (!totals) return false;
        if (totals->first_error && !counts) {
            keep(*totals->first_error);
            return true;
        }
        if (averages) total = totals->compensated;
        else sum += totals->sum;
        count = totals->count > UINT64_MAX - count ? UINT64_MAX : count + totals->count;
        return true;
    };
    for (const Expr& node : args) {
        const Ev e = eval(node);
        if (!e.is_ref()) {
            add(deref(e), false);
            continue;
        }
        e.as_areas().for_each([&](const Area& area) {
            if (!area.is_cell()) {
                if (from_totals(area)) return;
                std::optional<CellError> area_error;
                const bool visited = host.visit_range(area.sheet, area.range, [&](const Value& v) {
                    if (v.is_number()) {
                        take(v.as_number());
                    } else if (v.is_error() && !counts) {
                        area_error = v.as_error();
                        return false;
                    }
                    return true;
                });
                if (visited) {
                    if (area_error) keep(*area_error);
                    return;
                }
            }
            add(area_value(area), true);
        });
    }
    if (first_error) return *first_error;
    if (counts) return Value::number(static_cast<double>(count));
    if (sums) return finite_number(sum);
    if (count == 0) return CellError::Div0;
    return finite_number(orlith_functions::math::compensated_mean(total, count).value());
}

std::optional<std::string> Evaluator::function_by_name(const Expr& node) {
    if (!node.is(Expr::Kind::Name)) return std::nullopt;
    const std::string_view text = node.as_name();
    if (binding(text)) return std::nullopt;
    if (host.workbook().name(text, sheet)) return std::nullopt;
    std::string upper = orlith_core::utf8::ascii_uppercase(text);
    if (!orlith_functions::lookup(upper)) return std::nullopt;
    return upper;
}

Value Evaluator::arg_num(std::span<const Expr> args, std::size_t i, double fallback) {
    if (i >= args.size() || args[i].is(Expr::Kind::Missing)) return Value::number(fallback);
    const Value v = value(args[i]).scalar();
    const auto x = v.to_number();
    if (!x) return Value::error(x.error());
    return Value::number(x.value());
}

}  // namespace orlith_calc::eval
