/*
 * Gives the JSON engine the tag lists of the pivot enumerations and the read and write pairs of
 * the pivot records. Tags are matched to enumerators by position and to documents by spelling, so
 * both the order and the text of a list are part of the format. The record codecs only declare
 * their functions here, so their key lists can change without touching this header.
 */
#pragma once

// The document forms of pivot tables: every key written, every key optional on
// read (a missing one keeps the default record's value), in the object or the
// array form.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/pivot.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::PivotSort> {
    // "None" stands last here, at index 2, whereas in PivotDateGroup below it is index 0.
    static constexpr std::string_view tags[] = {"Asc", "Desc", "None"};
};

template <>
struct Enum<orlith_model::features::PivotDateGroup> {
    static constexpr std::string_view tags[] = {"None", "Years", "Quarters", "Months", "Days"};
};

// Pivots spell CountNumbers; a table's totals row spells CountNums.
template <>
struct Enum<orlith_model::features::PivotFunc> {
    // The order must follow PivotFunc: index 6 is "CountNumbers", 7 "StdDev" and 8 "StdDevP". Each
    // plain form comes directly before its "P" form, and swapping the two would silently change a
    // saved pivot's function.
    static constexpr std::string_view tags[] = {"Sum",          "Count",  "Average", "Max", "Min",  "Product",
                                                "CountNumbers", "StdDev", "StdDevP", "Var", "VarP"};
};

template <>
struct Enum<orlith_model::features::PivotShowAs> {
    static constexpr std::string_view tags[] = {"Normal",           "PercentOfGrandTotal", "PercentOfColumnTotal",
                                                "PercentOfRowTotal", "RunningTotal",        "Rank"};
};

template <>
struct Enum<orlith_model::features::PivotLayout> {
    static constexpr std::string_view tags[] = {"Compact", "Outline", "Tabular"};
};

template <>
struct Codec<orlith_model::features::PivotField> {
    static void write(Sink& sink, const orlith_model::features::PivotField& field);
    static void read(Source& source, orlith_model::features::PivotField& field);
};

template <>
struct Codec<orlith_model::features::PivotValue> {
    static void write(Sink& sink, const orlith_model::features::PivotValue& value);
    static void read(Source& source, orlith_model::features::PivotValue& value);
};

template <>
struct Codec<orlith_model::features::PivotFilter> {
    static void write(Sink& sink, const orlith_model::features::PivotFilter& filter);
    static void read(Source& source, orlith_model::features::PivotFilter& filter);
};

template <>
struct Codec<orlith_model::features::PivotCalcField> {
    static void write(Sink& sink, const orlith_model::features::PivotCalcField& field);
    static void read(Source& source, orlith_model::features::PivotCalcField& field);
};

template <>
struct Codec<orlith_model::features::PivotTable> {
    // The array form carries no keys, so a value is known only by its place; reordering the keys
    // changes how such arrays read, even though objects still read the same.
    static void write(Sink& sink, const orlith_model::features::PivotTable& table);
    static void read(Source& source, orlith_model::features::PivotTable& table);
};

}  // namespace orlith_core::json
