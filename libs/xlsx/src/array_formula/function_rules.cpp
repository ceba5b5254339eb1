#include "function_rules.h"

#include <array>

#include "orlith_calc/eval/special_forms.h"
#include "orlith_functions/registry.h"
#include "orlith_xlsx/tables/name_table.h"

namespace orlith_xlsx::array_formula {
namespace {

using tables::NameTable;

struct ResultEntry {
    std::string_view name;
    Result result;
};

struct Plain {
    std::string_view name;
};

constexpr ResultEntry always(std::string_view n) { return {n, Result::Always}; }

constexpr NameTable RESULTS{std::array{
    ResultEntry{"ROW", Result::FirstArg}, ResultEntry{"COLUMN", Result::FirstArg},
    always("SORT"), always("TAKE"), always("DROP"), always("TOROW"), always("TOCOL"), always("MMULT"),
    always("TREND"), always("BYROW"), always("BYCOL"), always("FILTER"), always("SORTBY"), always("UNIQUE"),
    always("VSTACK"), always("HSTACK"), always("EXPAND"), always("LINEST"), always("LOGEST"), always("GROWTH"),
    always("GROUPBY"), always("PIVOTBY"), always("SEQUENCE"), always("WRAPROWS"), always("WRAPCOLS"),
    always("MINVERSE"), always("RANDARRAY"), always("TRANSPOSE"), always("FREQUENCY"), always("MAKEARRAY"),
    always("MAP"), always("SCAN"), always("CHOOSEROWS"), always("CHOOSECOLS"), always("ANCHORARRAY"),
    always("MUNIT"), always("TEXTSPLIT"),
    ResultEntry{"INDEX", Result::Index}, ResultEntry{"OFFSET", Result::Offset},
    ResultEntry{"XLOOKUP", Result::Xlookup}, ResultEntry{"INDIRECT", Result::Indirect},
}};

constexpr NameTable ARRAY_NATIVE{std::array{
    Plain{"MMULT"}, Plain{"TREND"}, Plain{"LINEST"}, Plain{"LOGEST"}, Plain{"GROWTH"}, Plain{"MDETERM"},
    Plain{"MINVERSE"}, Plain{"TRANSPOSE"}, Plain{"FREQUENCY"}, Plain{"SUMPRODUCT"},
}};

}  // namespace

Takes takes(std::string_view function, std::size_t index, std::size_t count) {
    if (const auto* form = orlith_calc::eval::special_form(function)) {
        switch (form->kind(index, count)) {
            case orlith_functions::LIFTED: return Takes::Value;
            case orlith_calc::eval::PASSED: return Takes::Passed;
            default: return Takes::Whole;
        }
    }
    const orlith_functions::FnSpec* spec = orlith_functions::lookup(function);
    return spec && spec->kind(index) == orlith_functions::LIFTED ? Takes::Value : Takes::Whole;
}

Result result_rule(std::string_view function) noexcept {
    const ResultEntry* e = RESULTS.find(function);
    return e ? e->result : Result::Other;
}

bool array_native(std::string_view function) noexcept { return ARRAY_NATIVE.find(function) != nullptr; }

}  // namespace orlith_xlsx::array_formula
