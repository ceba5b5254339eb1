/*
 * Holds the unit and prefix tables and finds the unit that a text names. A row gives a unit's
 * names, its category, its factor to the base unit of that category, the prefixes it accepts and
 * the power a prefix is raised to. resolve first cleans carets out of the text, then tries it as a
 * full name, then as a binary prefix plus name, and last as a metric prefix plus name. Name
 * searches go through a sorted index that is built on first use from the table.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "orlith_functions/units.h"

namespace orlith_functions::engineering {
namespace {

// Rows of this class take no prefix, so "kmi" resolves to nothing. Their power is 0 and is not
// read.
constexpr PrefixClass NONE = PrefixClass::None;
// Rows of this class take metric prefixes, raised to the row's power. The power is 2 for "m2" and
// 3 for "m3", because the prefix belongs to the length and not to the area or volume.
constexpr PrefixClass METRIC = PrefixClass::Metric;
// Rows of this class, bit and byte, take both metric and binary prefixes, and the prefix factor is
// used as it stands.
constexpr PrefixClass BINARY = PrefixClass::MetricBinary;

// Factors are the shortest decimal forms of the intended doubles.
constexpr UnitDef UNITS[] = {
    {{"g"}, UnitCategory::Mass, 1, METRIC, 1},
    {{"sg"}, UnitCategory::Mass, 14593.9029372064, NONE, 0},
    {{"lbm"}, UnitCategory::Mass, 453.59237, NONE, 0},
    {{"u"}, UnitCategory::Mass, 1.6605390666e-24, METRIC, 1},
    {{"ozm"}, UnitCategory::Mass, 28.349523125, NONE, 0},
    {{"grain"}, UnitCategory::Mass, 0.06479891, NONE, 0},
    {{"cwt", "shweight"}, UnitCategory::Mass, 45359.237, NONE, 0},
    {{"uk_cwt", "lcwt", "hweight"}, UnitCategory::Mass, 50802.34544, NONE, 0},
    {{"stone"}, UnitCategory::Mass, 6350.29318, NONE, 0},
    {{"ton"}, UnitCategory::Mass, 907184.74, NONE, 0},
    {{"uk_ton", "LTON", "brton"}, UnitCategory::Mass, 1016046.9088, NONE, 0},
    {{"m"}, UnitCategory::Distance, 1, METRIC, 1},
    {{"mi"}, UnitCategory::Distance, 1609.344, NONE, 0},
    {{"Nmi"}, UnitCategory::Distance, 1852, NONE, 0},
    {{"in"}, UnitCategory::Distance, 0.0254, NONE, 0},
    {{"ft"}, UnitCategory::Distance, 0.3048, NONE, 0},
    {{"yd"}, UnitCategory::Distance, 0.9144, NONE, 0},
    {{"ang"}, UnitCategory::Distance, 1e-10, METRIC, 1},
    {{"ell"}, UnitCategory::Distance, 1.143, NONE, 0},
    {{"ly"}, UnitCategory::Distance, 9460730472580800, METRIC, 1},
    {{"parsec", "pc"}, UnitCategory::Distance, 3.085677581491367e16, METRIC, 1},
    {{"Picapt", "Pica"}, UnitCategory::Distance, 0.00035277777777777776, NONE, 0},
    {{"pica"}, UnitCategory::Distance, 0.004233333333333333, NONE, 0},
    {{"survey_mi"}, UnitCategory::Distance, 1609.347218694437, NONE, 0},
    {{"yr"}, UnitCategory::Time, 31557600, NONE, 0},
    {{"day", "d"}, UnitCategory::Time, 86400, NONE, 0},
    {{"hr"}, UnitCategory::Time, 3600, NONE, 0},
    {{"mn", "min"}, UnitCategory::Time, 60, NONE, 0},
    {{"sec", "s"}, UnitCategory::Time, 1, METRIC, 1},
    {{"Pa", "p"}, UnitCategory::Pressure, 1, METRIC, 1},
    {{"atm", "at"}, UnitCategory::Pressure, 101325, METRIC, 1},
    {{"mmHg"}, UnitCategory::Pressure, 133.322387415, METRIC, 1},
    {{"psi"}, UnitCategory::Pressure, 6894.75729316836, NONE, 0},
    {{"Torr"}, UnitCategory::Pressure, 133.32236842105263, NONE, 0},
    {{"N"}, UnitCategory::Force, 1, METRIC, 1},
    {{"dyn", "dy"}, UnitCategory::Force, 1e-5, METRIC, 1},
    {{"lbf"}, UnitCategory::Force, 4.4482216152605, NONE, 0},
    {{"pond"}, UnitCategory::Force, 0.00980665, METRIC, 1},
    {{"J"}, UnitCategory::Energy, 1, METRIC, 1},
    {{"e"}, UnitCategory::Energy, 1e-7, METRIC, 1},
    {{"c"}, UnitCategory::Energy, 4.184, METRIC, 1},
    {{"cal"}, UnitCategory::Energy, 4.1868, METRIC, 1},
    {{"eV", "ev"}, UnitCategory::Energy, 1.602176634e-19, METRIC, 1},
    {{"HPh", "hh"}, UnitCategory::Energy, 2684519.53769617, NONE, 0},
    {{"Wh", "wh"}, UnitCategory::Energy, 3600, METRIC, 1},
    {{"flb"}, UnitCategory::Energy, 1.3558179483314, NONE, 0},
    {{"BTU", "btu"}, UnitCategory::Energy, 1055.05585262, NONE, 0},
    {{"W", "w"}, UnitCategory::Power, 1, METRIC, 1},
    {{"HP", "h"}, UnitCategory::Power, 745.6998715822702, NONE, 0},
    {{"PS"}, UnitCategory::Power, 735.49875, NONE, 0},
    {{"T"}, UnitCategory::Magnetism, 1, METRIC, 1},
    {{"ga"}, UnitCategory::Magnetism, 0.0001, METRIC, 1},
    {{"C", "cel"}, UnitCategory::Temperature, 1, NONE, 0},
    {{"F", "fah"}, UnitCategory::Temperature, 1, NONE, 0},
    {{"K", "kel"}, UnitCategory::Temperature, 1, METRIC, 1},
    {{"Rank"}, UnitCategory::Temperature, 1, NONE, 0},
    {{"Reau"}, UnitCategory::Temperature, 1, NONE, 0},
    {{"l", "L", "lt"}, UnitCategory::Volume, 0.001, METRIC, 1},
    {{"tsp"}, UnitCategory::Volume, 4.9289215937500005e-6, NONE, 0},
    {{"tspm"}, UnitCategory::Volume, 5e-6, NONE, 0},
    {{"tbs"}, UnitCategory::Volume, 1.478676478125e-5, NONE, 0},
    {{"oz"}, UnitCategory::Volume, 2.95735295625e-5, NONE, 0},
    {{"cup"}, UnitCategory::Volume, 0.0002365882365, NONE, 0},
    {{"pt", "us_pt"}, UnitCategory::Volume, 0.000473176473, NONE, 0},
    {{"uk_pt"}, UnitCategory::Volume, 0.00056826125, NONE, 0},
    {{"qt"}, UnitCategory::Volume, 0.000946352946, NONE, 0},
    {{"uk_qt"}, UnitCategory::Volume, 0.0011365225, NONE, 0},
    {{"gal"}, UnitCategory::Volume, 0.003785411784, NONE, 0},
    {{"uk_gal"}, UnitCategory::Volume, 0.00454609, NONE, 0},
    {{"m3"}, UnitCategory::Volume, 1, METRIC, 3},
    {{"mi3"}, UnitCategory::Volume, 4168181825.44058, NONE, 0},
    {{"Nmi3"}, UnitCategory::Volume, 6352182208, NONE, 0},
    {{"yd3"}, UnitCategory::Volume, 0.764554857984, NONE, 0},
    {{"ft3"}, UnitCategory::Volume, 0.028316846592000004, NONE, 0},
    {{"in3"}, UnitCategory::Volume, 1.6387064e-5, NONE, 0},
    {{"ang3"}, UnitCategory::Volume, 1e-30, METRIC, 3},
    {{"ly3"}, UnitCategory::Volume, 8.467866646237152e47, NONE, 0},
    {{"Picapt3", "Pica3"}, UnitCategory::Volume, 4.3903956618655683e-11, NONE, 0},
    {{"barrel"}, UnitCategory::Volume, 0.158987294928, NONE, 0},
    {{"bushel"}, UnitCategory::Volume, 0.03523907016688, NONE, 0},
    {{"MTON"}, UnitCategory::Volume, 1.13267386368, NONE, 0},
    {{"GRT", "regton"}, UnitCategory::Volume, 2.8316846592, NONE, 0},
    {{"m2"}, UnitCategory::Area, 1, METRIC, 2},
    {{"ha"}, UnitCategory::Area, 10000, NONE, 0},
    {{"ar"}, UnitCategory::Area, 100, METRIC, 1},
    {{"ft2"}, UnitCategory::Area, 0.09290304, NONE, 0},
    {{"in2"}, UnitCategory::Area, 0.00064516, NONE, 0},
    {{"yd2"}, UnitCategory::Area, 0.83612736, NONE, 0},
    {{"mi2"}, UnitCategory::Area, 2589988.110336, NONE, 0},
    {{"Nmi2"}, UnitCategory::Area, 3429904, NONE, 0},
    {{"ang2"}, UnitCategory::Area, 1e-20, METRIC, 2},
    {{"ly2"}, UnitCategory::Area, 8.950542107481893e31, NONE, 0},
    {{"Picapt2", "Pica2"}, UnitCategory::Area, 1.2445216049382715e-7, NONE, 0},
    {{"uk_acre"}, UnitCategory::Area, 4046.8564224, NONE, 0},
    {{"us_acre"}, UnitCategory::Area, 4046.872609874252, NONE, 0},
    {{"Morgen"}, UnitCategory::Area, 2500, NONE, 0},
    {{"bit"}, UnitCategory::Information, 1, BINARY, 0},
    {{"byte"}, UnitCategory::Information, 8, BINARY, 0},
    {{"m/s", "m/sec"}, UnitCategory::Speed, 1, METRIC, 1},
    {{"m/h", "m/hr"}, UnitCategory::Speed, 0.0002777777777777778, METRIC, 1},
    {{"mph"}, UnitCategory::Speed, 0.44704, NONE, 0},
    {{"kn"}, UnitCategory::Speed, 0.5144444444444445, NONE, 0},
    {{"admkn"}, UnitCategory::Speed, 0.5147733333333334, NONE, 0},
};

// The doubles nearest the powers of ten, never computed.
constexpr Prefix METRIC_PREFIXES[] = {
    {"da", 1e1},  {"Y", 1e24},  {"Z", 1e21},  {"E", 1e18},  {"P", 1e15},  {"T", 1e12},   {"G", 1e9},
    {"M", 1e6},   {"k", 1e3},   {"h", 1e2},   {"e", 1e1},   {"d", 1e-1},  {"c", 1e-2},   {"m", 1e-3},
    {"u", 1e-6},  {"n", 1e-9},  {"p", 1e-12}, {"f", 1e-15}, {"a", 1e-18}, {"z", 1e-21},  {"y", 1e-24},
};

// Powers of 1024 written as hexadecimal floating-point literals, which are exact: 0x1p10 is 1024.
constexpr Prefix BINARY_PREFIXES[] = {
    {"ki", 0x1p10}, {"Mi", 0x1p20}, {"Gi", 0x1p30}, {"Ti", 0x1p40},
    {"Pi", 0x1p50}, {"Ei", 0x1p60}, {"Zi", 0x1p70}, {"Yi", 0x1p80},
};

using Entry = std::pair<std::string_view, const UnitDef*>;

// Every name with its row, sorted. The names are distinct, so a search finds
// the row the ordered scan of the table would find.
const std::vector<Entry>& name_index() {
    // A local static is built once, on the first call, and C++ makes that safe when several
    // threads arrive together. The views and row pointers stay valid because the table is static
    // too.
    static const std::vector<Entry> index = [] {
        std::vector<Entry> entries;
        for (const UnitDef& unit : UNITS) {
            for (std::string_view name : unit.names) {
                // Empty name slots must stay out of the index. A bare prefix such as "k" leaves an
                // empty rest, and the search for that rest has to fail.
                if (!name.empty()) entries.emplace_back(name, &unit);
            }
        }
        // Pairs sort by name first, which is the order the binary search in named relies on.
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    return index;
}

// Looks up an exact name and returns null when there is none. Case counts: "Pica" and "pica" are
// different rows with different factors.
const UnitDef* named(std::string_view name) {
    const std::vector<Entry>& index = name_index();
    // lower_bound gives the first entry not less than the name, which may be a different name or
    // the end, so both are tested below.
    const auto it = std::lower_bound(index.begin(), index.end(), name,
                                     [](const Entry& e, std::string_view n) { return e.first < n; });
    return it != index.end() && it->first == name ? it->second : nullptr;
}

// The text with every "^" followed by `digit` replaced by the digit alone.
std::string drop_caret(std::string_view text, char digit) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the caret alone, and the digit is copied on the next turn. A caret at the end or
        // before another character stays, which makes the later name search fail.
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] == digit) continue;
        out += text[i];
    }
    return out;
}

// The factor raised to `power` by repeated multiplication: p, p·p, p·(p·p).
double raised(double factor, int power) {
    double m = factor;
    // The loop does not run for a power of 1, which returns the factor itself. A factor of 1000
    // and a power of 3 give 1000 * (1000 * 1000) = 1e9.
    for (int i = 1; i < power; ++i) m = factor * m;
    return m;
}

}  // namespace

// This span and the two below view static tables and stay valid for the whole program.
std::span<const UnitDef> units() noexcept { return UNITS; }
std::span<const Prefix> metric_prefixes() noexcept { return METRIC_PREFIXES; }
std::span<const Prefix> binary_prefixes() noexcept { return BINARY_PREFIXES; }

// Returns the table row and the prefix multiplier, or nothing when no reading of the text fits.
// The multiplier is kept apart from the row's factor so that temperatures can apply it before
// their offset.
std::optional<Resolved> resolve(std::string_view raw) {
    // Only a text with a caret is copied: the common call allocates nothing.
    std::string replaced;
    // This view may come to point into replaced, so that string has to live as long as the view
    // does.
    std::string_view t = raw;
    if (raw.find('^') != std::string_view::npos) {
        // Two passes handle both digits, so "km^2" becomes "km2" and "m^3" becomes "m3".
        replaced = drop_caret(drop_caret(raw, '2'), '3');
        t = replaced;
    }
    // Full names win over prefix readings. Otherwise "pc" would be read as the prefix p on the
    // energy unit "c" instead of as a parsec.
    if (const UnitDef* unit = named(t)) return Resolved{unit, 1};
    if (t.size() >= 2) {
        for (const Prefix& p : BINARY_PREFIXES) {
            if (!t.starts_with(p.text)) continue;
            const UnitDef* unit = named(t.substr(p.text.size()));
            // The unit must accept binary prefixes, or the search goes on. "kibyte" gives the byte
            // row and 1024.
            if (unit && unit->prefixes == PrefixClass::MetricBinary) return Resolved{unit, p.factor};
        }
    }
    for (const Prefix& p : METRIC_PREFIXES) {
        if (!t.starts_with(p.text)) continue;
        const UnitDef* unit = named(t.substr(p.text.size()));
        // A prefix whose rest is no usable unit does not end the search: "dar" fails as "da" plus
        // "r" and then succeeds as "d" plus "ar".
        if (!unit || unit->prefixes == PrefixClass::None) continue;
        // "km2" gives 1000 raised to 2, a multiplier of 1e6.
        const double m = unit->prefixes == PrefixClass::Metric ? raised(p.factor, unit->power) : p.factor;
        return Resolved{unit, m};
    }
    return std::nullopt;
}

}  // namespace orlith_functions::engineering
