#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The units CONVERT knows, their prefixes and the temperature scales.
namespace orlith_functions::engineering {

enum class UnitCategory {
    Mass,
    Distance,
    Time,
    Pressure,
    Force,
    Energy,
    Power,
    Magnetism,
    Temperature,
    Volume,
    Area,
    Information,
    Speed,
};

// Which prefixes a unit takes: none, metric, or metric and binary.
enum class PrefixClass { None, Metric, MetricBinary };

struct UnitDef {
    // The first name is the main one; unused slots are empty.
    std::array<std::string_view, 3> names;
    UnitCategory category;
    // The unit's size in the base unit of its category (1 for temperatures).
    double factor;
    PrefixClass prefixes;
    // The power a metric prefix's factor is raised to (2 for areas, 3 for
    // volumes); 0 for the other classes.
    int power;

    std::string_view main_name() const noexcept { return names[0]; }
};

struct Prefix {
    std::string_view text;
    double factor;
};

// The 103 units, 21 metric and 8 binary prefixes, each in the order tried.
std::span<const UnitDef> units() noexcept;
std::span<const Prefix> metric_prefixes() noexcept;
std::span<const Prefix> binary_prefixes() noexcept;

struct Resolved {
    const UnitDef* unit;
    // The prefix's factor, raised to the unit's power; 1 without a prefix.
    double multiplier;
};

// The unit a text names, case-sensitive, after "^2" and "^3" become "2" and "3":
// an exact name first, then a binary prefix, then a metric prefix.
std::optional<Resolved> resolve(std::string_view text);

// A temperature in the unit of main name `unit` to kelvin and back; NaN for a
// name that is no temperature unit.
double to_kelvin(std::string_view unit, double x) noexcept;
double from_kelvin(std::string_view unit, double k) noexcept;

}  // namespace orlith_functions::engineering
