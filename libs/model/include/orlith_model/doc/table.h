#pragma once

// The document forms of tables and their columns, for the document
// (json::to_text, json::from_text) and for in-memory values (orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/table.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::TotalsFn> {
    static constexpr std::string_view tags[] = {"None", "Average", "Count",  "CountNums", "Max",
                                                "Min",  "Sum",     "StdDev", "Var",       "Custom"};
};

template <>
struct Codec<orlith_model::features::TableColumn> {
    static void write(Sink& sink, const orlith_model::features::TableColumn& column);
    static void read(Source& source, orlith_model::features::TableColumn& column);
};

template <>
struct Codec<orlith_model::features::Table> {
    static void write(Sink& sink, const orlith_model::features::Table& table);
    static void read(Source& source, orlith_model::features::Table& table);
};

}  // namespace orlith_core::json
