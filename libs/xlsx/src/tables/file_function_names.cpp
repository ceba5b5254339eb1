#include "orlith_xlsx/tables/file_function_names.h"

#include "orlith_core/utf8.h"
#include "orlith_xlsx/tables/name_table.h"

namespace orlith_xlsx::tables {
namespace {

struct FileName {
    std::string_view name;
    bool worksheet_prefix = false;  // "_xlfn._xlws." rather than "_xlfn."
};

// Functions the file form marks as later additions to the function set.
constexpr NameTable NAMES{std::array<FileName, 164>{{
    {"ACOT"}, {"ACOTH"}, {"AGGREGATE"}, {"ARABIC"}, {"ARRAYTOTEXT"}, {"BASE"}, {"BETA.DIST"}, {"BETA.INV"},
    {"BINOM.DIST"}, {"BINOM.DIST.RANGE"}, {"BINOM.INV"}, {"BITAND"}, {"BITLSHIFT"}, {"BITOR"}, {"BITRSHIFT"},
    {"BITXOR"}, {"BYCOL"}, {"BYROW"}, {"CEILING.MATH"}, {"CEILING.PRECISE"}, {"CHISQ.DIST"}, {"CHISQ.DIST.RT"},
    {"CHISQ.INV"}, {"CHISQ.INV.RT"}, {"CHISQ.TEST"}, {"CHOOSECOLS"}, {"CHOOSEROWS"}, {"COMBINA"}, {"CONCAT"},
    {"CONFIDENCE.NORM"}, {"CONFIDENCE.T"}, {"COT"}, {"COTH"}, {"COVARIANCE.P"}, {"COVARIANCE.S"}, {"CSC"},
    {"CSCH"}, {"DAYS"}, {"DECIMAL"}, {"DROP"}, {"ENCODEURL"}, {"ERF.PRECISE"}, {"ERFC.PRECISE"}, {"EXPAND"},
    {"EXPON.DIST"}, {"F.DIST"}, {"F.DIST.RT"}, {"F.INV"}, {"F.INV.RT"}, {"F.TEST"}, {"FIELDVALUE"},
    {"FILTERXML"}, {"FLOOR.MATH"}, {"FLOOR.PRECISE"}, {"FORECAST.ETS"}, {"FORECAST.ETS.CONFINT"},
    {"FORECAST.ETS.SEASONALITY"}, {"FORECAST.ETS.STAT"}, {"FORECAST.LINEAR"}, {"FORMULATEXT"}, {"GAMMA"},
    {"GAMMA.DIST"}, {"GAMMA.INV"}, {"GAMMALN.PRECISE"}, {"GAUSS"}, {"GROUPBY"}, {"HSTACK"}, {"HYPGEOM.DIST"},
    {"IFNA"}, {"IFS"}, {"IMAGE"}, {"IMCOSH"}, {"IMCOT"}, {"IMCSC"}, {"IMCSCH"}, {"IMSEC"}, {"IMSECH"},
    {"IMSINH"}, {"IMTAN"}, {"ISFORMULA"}, {"ISOMITTED"}, {"ISOWEEKNUM"}, {"LAMBDA"}, {"LET"},
    {"LOGNORM.DIST"}, {"LOGNORM.INV"}, {"MAKEARRAY"}, {"MAP"}, {"MAXIFS"}, {"MINIFS"}, {"MODE.MULT"},
    {"MODE.SNGL"}, {"MUNIT"}, {"NEGBINOM.DIST"}, {"NETWORKDAYS.INTL"}, {"NORM.DIST"}, {"NORM.INV"},
    {"NORM.S.DIST"}, {"NORM.S.INV"}, {"NUMBERVALUE"}, {"PDURATION"}, {"PERCENTILE.EXC"}, {"PERCENTILE.INC"},
    {"PERCENTOF"}, {"PERCENTRANK.EXC"}, {"PERCENTRANK.INC"}, {"PERMUTATIONA"}, {"PHI"}, {"PIVOTBY"},
    {"POISSON.DIST"}, {"QUARTILE.EXC"}, {"QUARTILE.INC"}, {"RANDARRAY"}, {"RANK.AVG"}, {"RANK.EQ"},
    {"REDUCE"}, {"REGEXEXTRACT"}, {"REGEXREPLACE"}, {"REGEXTEST"}, {"RRI"}, {"SCAN"}, {"SEC"}, {"SECH"},
    {"SEQUENCE"}, {"SHEET"}, {"SHEETS"}, {"SINGLE"}, {"SKEW.P"}, {"SORTBY"}, {"STDEV.P"}, {"STDEV.S"},
    {"SWITCH"}, {"T.DIST"}, {"T.DIST.2T"}, {"T.DIST.RT"}, {"T.INV"}, {"T.INV.2T"}, {"T.TEST"}, {"TAKE"},
    {"TEXTAFTER"}, {"TEXTBEFORE"}, {"TEXTJOIN"}, {"TEXTSPLIT"}, {"TOCOL"}, {"TOROW"}, {"TRIMRANGE"},
    {"UNICHAR"}, {"UNICODE"}, {"UNIQUE"}, {"VALUETOTEXT"}, {"VAR.P"}, {"VAR.S"}, {"VSTACK"}, {"WEBSERVICE"},
    {"WEIBULL.DIST"}, {"WORKDAY.INTL"}, {"WRAPCOLS"}, {"WRAPROWS"}, {"XLOOKUP"}, {"XMATCH"}, {"XOR"},
    {"Z.TEST"}, {"FILTER", true}, {"SORT", true},
}}};

constexpr std::size_t LONGEST = 24;  // FORECAST.ETS.SEASONALITY

}  // namespace

std::optional<std::string> file_function_name(std::string_view name) {
    if (name.size() > LONGEST) return std::nullopt;
    char buf[LONGEST];
    for (std::size_t i = 0; i < name.size(); ++i) buf[i] = orlith_core::utf8::ascii_upper(name[i]);
    const std::string_view upper(buf, name.size());
    const FileName* entry = NAMES.find(upper);
    if (!entry) return std::nullopt;
    std::string out = entry->worksheet_prefix ? "_xlfn._xlws." : "_xlfn.";
    out += upper;
    return out;
}

}  // namespace orlith_xlsx::tables
