/*
 * Teaches the JSON engine how filters, tables, anchors and row or column records look in a
 * document, by specialising its Enum and Codec templates. The enumerations are plain tag lists;
 * each record declares a pair of functions, one writing a const record to a Sink, the other
 * filling the caller's record from a Source. Code that reads or writes one of these types must
 * have its specialisation declared before that use.
 */
#pragma once

// The document forms of the feature records a sheet embeds, for the document
// (json::to_text, json::from_text) and for in-memory values (orlith_core/json/value.h).
// Lists, optionals and index-keyed maps of these go through the engine's own codecs.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/anchor.h"
#include "orlith_model/features/autofilter.h"
#include "orlith_model/features/lines.h"
#include "orlith_model/features/table.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::AnchorMode> {
    // Nothing but its place ties a tag to an enumerator, so this list has to keep the order of
    // AnchorMode.
    static constexpr std::string_view tags[] = {"MoveAndSize", "MoveOnly", "Absolute"};
};

template <>
struct Enum<orlith_model::features::TotalsFn> {
    // The order is that of TotalsFn, not of the alphabet: index 3 is "CountNums" and index 9 is
    // "Custom". A tag put in the middle shifts the meaning of those after it.
    static constexpr std::string_view tags[] = {"None", "Average", "Count",  "CountNums", "Max",
                                                "Min",  "Sum",     "StdDev", "Var",       "Custom"};
};

template <>
struct Codec<orlith_model::features::FilterCriterion> {
    static void write(Sink& sink, const orlith_model::features::FilterCriterion& criterion);
    static void read(Source& source, orlith_model::features::FilterCriterion& criterion);
};

template <>
struct Codec<orlith_model::features::TableColumn> {
    static void write(Sink& sink, const orlith_model::features::TableColumn& column);
    static void read(Source& source, orlith_model::features::TableColumn& column);
};

template <>
struct Codec<orlith_model::features::AutoFilter> {
    static void write(Sink& sink, const orlith_model::features::AutoFilter& filter);
    static void read(Source& source, orlith_model::features::AutoFilter& filter);
};

template <>
struct Codec<orlith_model::features::Table> {
    static void write(Sink& sink, const orlith_model::features::Table& table);
    static void read(Source& source, orlith_model::features::Table& table);
};

template <>
struct Codec<orlith_model::features::Anchor> {
    static void write(Sink& sink, const orlith_model::features::Anchor& anchor);
    static void read(Source& source, orlith_model::features::Anchor& anchor);
};

template <>
struct Codec<orlith_model::features::LineInfo> {
    static void write(Sink& sink, const orlith_model::features::LineInfo& line);
    static void read(Source& source, orlith_model::features::LineInfo& line);
};

}  // namespace orlith_core::json
