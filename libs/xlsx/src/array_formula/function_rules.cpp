#include "function_rules.h"

#include <array>

#include "orlith_xlsx/tables/name_table.h"

namespace orlith_xlsx::array_formula {
namespace {

using tables::NameTable;

struct AcceptEntry {
    std::string_view name;
    Accepts accepts;
};

struct ResultEntry {
    std::string_view name;
    Result result;
};

struct Plain {
    std::string_view name;
};

constexpr AcceptEntry all(std::string_view n) { return {n, Accepts::All}; }

constexpr NameTable ACCEPTS{std::array{
    all("OR"), all("SUM"), all("MIN"), all("MAX"), all("VAR"), all("AND"), all("XOR"), all("RSQ"), all("ROW"),
    all("MINA"), all("MAXA"), all("MODE"), all("VARP"), all("KURT"), all("SKEW"), all("ROWS"), all("COUNT"),
    all("SUMSQ"), all("STDEV"), all("VAR.S"), all("VAR.P"), all("DEVSQ"), all("COVAR"), all("SLOPE"),
    all("STEYX"), all("AREAS"), all("ISREF"), all("MMULT"), all("COUNTA"), all("MEDIAN"), all("STDEVP"),
    all("AVEDEV"), all("SKEW.P"), all("CORREL"), all("COLUMN"), all("CONCAT"), all("VSTACK"), all("HSTACK"),
    all("AVERAGE"), all("PRODUCT"), all("STDEV.S"), all("STDEV.P"), all("GEOMEAN"), all("HARMEAN"),
    all("SUMXMY2"), all("PEARSON"), all("COLUMNS"), all("MDETERM"), all("AVERAGEA"), all("SUMX2MY2"),
    all("SUMX2PY2"), all("MINVERSE"), all("MODE.SNGL"), all("INTERCEPT"), all("TRANSPOSE"), all("FREQUENCY"),
    all("COUNTBLANK"), all("SUMPRODUCT"), all("ANCHORARRAY"), all("COVARIANCE.P"), all("COVARIANCE.S"),
    AcceptEntry{"IRR", Accepts::First}, AcceptEntry{"MIRR", Accepts::First}, AcceptEntry{"SORT", Accepts::First},
    AcceptEntry{"TAKE", Accepts::First}, AcceptEntry{"DROP", Accepts::First}, AcceptEntry{"INDEX", Accepts::First},
    AcceptEntry{"LARGE", Accepts::First}, AcceptEntry{"SMALL", Accepts::First}, AcceptEntry{"TOROW", Accepts::First},
    AcceptEntry{"TOCOL", Accepts::First}, AcceptEntry{"OFFSET", Accepts::First},
    AcceptEntry{"UNIQUE", Accepts::First}, AcceptEntry{"EXPAND", Accepts::First},
    AcceptEntry{"COUNTIF", Accepts::First}, AcceptEntry{"QUARTILE", Accepts::First},
    AcceptEntry{"WRAPROWS", Accepts::First}, AcceptEntry{"WRAPCOLS", Accepts::First},
    AcceptEntry{"PERCENTILE", Accepts::First}, AcceptEntry{"CHOOSECOLS", Accepts::First},
    AcceptEntry{"CHOOSEROWS", Accepts::First}, AcceptEntry{"QUARTILE.INC", Accepts::First},
    AcceptEntry{"QUARTILE.EXC", Accepts::First}, AcceptEntry{"PERCENTILE.INC", Accepts::First},
    AcceptEntry{"PERCENTILE.EXC", Accepts::First},
    AcceptEntry{"RANK", Accepts::Second}, AcceptEntry{"RANK.EQ", Accepts::Second},
    AcceptEntry{"RANK.AVG", Accepts::Second}, AcceptEntry{"MATCH", Accepts::Second},
    AcceptEntry{"XMATCH", Accepts::Second}, AcceptEntry{"VLOOKUP", Accepts::Second},
    AcceptEntry{"HLOOKUP", Accepts::Second},
    AcceptEntry{"XIRR", Accepts::FirstTwo}, AcceptEntry{"FILTER", Accepts::FirstTwo},
    AcceptEntry{"SORTBY", Accepts::FirstTwo}, AcceptEntry{"LINEST", Accepts::FirstTwo},
    AcceptEntry{"LOGEST", Accepts::FirstTwo}, AcceptEntry{"GROWTH", Accepts::FirstTwo},
    AcceptEntry{"TREND", Accepts::FirstTwo}, AcceptEntry{"FORECAST.ETS.STAT", Accepts::FirstTwo},
    AcceptEntry{"FORECAST.ETS.SEASONALITY", Accepts::FirstTwo},
    AcceptEntry{"XLOOKUP", Accepts::SecondThird}, AcceptEntry{"FORECAST.ETS", Accepts::SecondThird},
    AcceptEntry{"FORECAST.ETS.CONFINT", Accepts::SecondThird},
    AcceptEntry{"NPV", Accepts::FromSecond}, AcceptEntry{"XNPV", Accepts::FromSecond},
    AcceptEntry{"LOOKUP", Accepts::FromSecond}, AcceptEntry{"SUBTOTAL", Accepts::FromSecond},
    AcceptEntry{"FORECAST", Accepts::FromSecond}, AcceptEntry{"FORECAST.LINEAR", Accepts::FromSecond},
    AcceptEntry{"TEXTJOIN", Accepts::FromThird}, AcceptEntry{"AGGREGATE", Accepts::FromThird},
    AcceptEntry{"SUMIF", Accepts::AllButSecond}, AcceptEntry{"AVERAGEIF", Accepts::AllButSecond},
    AcceptEntry{"SUMIFS", Accepts::FirstAndEven}, AcceptEntry{"MINIFS", Accepts::FirstAndEven},
    AcceptEntry{"MAXIFS", Accepts::FirstAndEven}, AcceptEntry{"AVERAGEIFS", Accepts::FirstAndEven},
    AcceptEntry{"COUNTIFS", Accepts::Odd},
}};

constexpr ResultEntry always(std::string_view n) { return {n, Result::Always}; }

constexpr NameTable RESULTS{std::array{
    ResultEntry{"IF", Result::AnyArg}, ResultEntry{"IFS", Result::AnyArg}, ResultEntry{"IFNA", Result::AnyArg},
    ResultEntry{"IFERROR", Result::AnyArg}, ResultEntry{"SWITCH", Result::AnyArg},
    ResultEntry{"CHOOSE", Result::AnyArg},
    ResultEntry{"ROW", Result::FirstArg}, ResultEntry{"COLUMN", Result::FirstArg},
    always("SORT"), always("TAKE"), always("DROP"), always("TOROW"), always("TOCOL"), always("MMULT"),
    always("TREND"), always("BYROW"), always("BYCOL"), always("FILTER"), always("SORTBY"), always("UNIQUE"),
    always("VSTACK"), always("HSTACK"), always("EXPAND"), always("LINEST"), always("LOGEST"), always("GROWTH"),
    always("GROUPBY"), always("PIVOTBY"), always("SEQUENCE"), always("WRAPROWS"), always("WRAPCOLS"),
    always("MINVERSE"), always("RANDARRAY"), always("TRANSPOSE"), always("FREQUENCY"), always("MAKEARRAY"),
    always("MAP"), always("SCAN"), always("CHOOSEROWS"), always("CHOOSECOLS"), always("ANCHORARRAY"),
    ResultEntry{"INDEX", Result::Index}, ResultEntry{"OFFSET", Result::Offset},
    ResultEntry{"XLOOKUP", Result::Xlookup}, ResultEntry{"INDIRECT", Result::Indirect},
}};

constexpr NameTable ARRAY_NATIVE{std::array{
    Plain{"MMULT"}, Plain{"TREND"}, Plain{"LINEST"}, Plain{"LOGEST"}, Plain{"GROWTH"}, Plain{"MDETERM"},
    Plain{"MINVERSE"}, Plain{"TRANSPOSE"}, Plain{"FREQUENCY"}, Plain{"SUMPRODUCT"},
}};

}  // namespace

bool accepts_array(std::string_view function, std::size_t index) noexcept {
    const AcceptEntry* e = ACCEPTS.find(function);
    const std::size_t p = index + 1;
    switch (e ? e->accepts : Accepts::None) {
        case Accepts::All: return true;
        case Accepts::First: return p == 1;
        case Accepts::Second: return p == 2;
        case Accepts::FirstTwo: return p <= 2;
        case Accepts::SecondThird: return p == 2 || p == 3;
        case Accepts::FromSecond: return p >= 2;
        case Accepts::FromThird: return p >= 3;
        case Accepts::AllButSecond: return p != 2;
        case Accepts::FirstAndEven: return p == 1 || p % 2 == 0;
        case Accepts::Odd: return p % 2 == 1;
        case Accepts::None: return false;
    }
    return false;
}

Result result_rule(std::string_view function) noexcept {
    const ResultEntry* e = RESULTS.find(function);
    return e ? e->result : Result::Other;
}

bool array_native(std::string_view function) noexcept { return ARRAY_NATIVE.find(function) != nullptr; }

}  // namespace orlith_xlsx::array_formula
