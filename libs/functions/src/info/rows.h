#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

// The implementations behind the family's rows.
namespace orlith_functions::info {

using orlith_core::value::Value;

Value all_true(std::span<const Arg> args, Ctx& ctx);
Value any_true(std::span<const Arg> args, Ctx& ctx);
Value odd_count_true(std::span<const Arg> args, Ctx& ctx);
Value negation(std::span<const Arg> args, Ctx& ctx);
Value true_value(std::span<const Arg> args, Ctx& ctx);
Value false_value(std::span<const Arg> args, Ctx& ctx);

Value if_choice(std::span<const Arg> args, Ctx& ctx);
Value ifs_choice(std::span<const Arg> args, Ctx& ctx);
Value iferror_choice(std::span<const Arg> args, Ctx& ctx);
Value ifna_choice(std::span<const Arg> args, Ctx& ctx);
Value switch_choice(std::span<const Arg> args, Ctx& ctx);
Value choose_choice(std::span<const Arg> args, Ctx& ctx);

// What ISBLANK and its sisters test, on a value that is not an array.
bool is_blank(const Value& v);
bool is_err(const Value& v);
bool is_error(const Value& v);
bool is_na(const Value& v);
bool is_number(const Value& v);
bool is_text(const Value& v);
bool is_nontext(const Value& v);
bool is_logical(const Value& v);

// A value test on the top-left of argument 0, so an array without elements reads as a blank.
template <bool (*Test)(const Value&)>
Value value_test(std::span<const Arg> args, Ctx&) {
    if (args.empty()) return util::finish(orlith_core::value::CellError::Value);
    return util::finish(Value::boolean(Test(util::top_left(args[0].value))));
}

Value is_even(std::span<const Arg> args, Ctx& ctx);
Value is_odd(std::span<const Arg> args, Ctx& ctx);
Value type_code(std::span<const Arg> args, Ctx& ctx);
Value error_type(std::span<const Arg> args, Ctx& ctx);
Value number_of(std::span<const Arg> args, Ctx& ctx);
Value environment_info(std::span<const Arg> args, Ctx& ctx);
Value hyperlink(std::span<const Arg> args, Ctx& ctx);
Value encode_url(std::span<const Arg> args, Ctx& ctx);

// NA and the cube functions: there is no cube connection.
Value always_na(std::span<const Arg> args, Ctx& ctx);
// WEBSERVICE and FILTERXML: nothing is fetched or parsed.
Value always_value_error(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::info
