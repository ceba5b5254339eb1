#pragma once

// The native document: a whole workbook as one pretty-printed JSON object of
// fifteen keys, "sheets" first and the cells' text runs last (doc/rich_text.h),
// written only when a cell has runs. The style lookup index, the source folder and
// kept package parts are not written; a workbook read has none of them. Open
// paths call open, which builds the style index that read leaves out.

#include <string>
#include <string_view>

#include "orlith_core/byte_sink.h"
#include "orlith_core/json/record.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/names.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_model::doc {

// Appends the document to `out`, reserving room for all its cells first. Fails
// only on a value without a written form, and then leaves `out` as it was.
orlith_core::Result<void> write(const workbook::Workbook& book, std::string& out);
// The same text handed to `out` a buffer at a time; `out` keeps any write failure
// of its own, and a value without a written form stops the text short.
orlith_core::Result<void> write(const workbook::Workbook& book, orlith_core::ByteSink& out);
// The workbook of a whole document as it stands, or the reader's message with
// its line and column.
orlith_core::Result<workbook::Workbook> read(std::string_view text, const orlith_core::json::Progress& progress = {});
// A document ready for use: read, its style index built, and a workbook
// without sheets replaced by Workbook::make().
orlith_core::Result<workbook::Workbook> open(std::string_view text, const orlith_core::json::Progress& progress = {});

// "max_change" must read back: a non-finite one is written as the default 0.001.
struct MaxChangeCodec {
    static void write(orlith_core::json::Sink& sink, double value);
    static void read(orlith_core::json::Source& source, double& value);
};

}  // namespace orlith_model::doc

template <>
struct orlith_core::json::Enum<orlith_model::workbook::CalcMode> {
    static constexpr std::string_view tags[] = {"Automatic", "AutomaticExceptTables", "Manual"};
};

template <>
struct orlith_core::json::Record<orlith_model::workbook::CalcSettings> {
    using C = orlith_model::workbook::CalcSettings;
    static constexpr std::string_view name = "CalcSettings";
    static constexpr FieldOps fields[] = {
        field<&C::mode>("mode"),
        field<&C::iterative>("iterative"),
        field<&C::max_iterations>("max_iterations"),
        field<&C::max_change, orlith_model::doc::MaxChangeCodec>("max_change"),
        field<&C::precision_as_displayed>("precision_as_displayed"),
    };
};

// In memory (json::to_value) its keys come out sorted: "author" first, "title" last.
template <>
struct orlith_core::json::Record<orlith_model::workbook::DocProps> {
    using P = orlith_model::workbook::DocProps;
    static constexpr std::string_view name = "DocProps";
    static constexpr FieldOps fields[] = {
        field<&P::title>("title"),       field<&P::subject>("subject"),   field<&P::author>("author"),
        field<&P::company>("company"),   field<&P::keywords>("keywords"), field<&P::description>("description"),
    };
};

template <>
struct orlith_core::json::Record<orlith_model::workbook::DefinedName> {
    using N = orlith_model::workbook::DefinedName;
    static constexpr std::string_view name = "DefinedName";
    static constexpr FieldOps fields[] = {
        field<&N::name>("name"),
        field<&N::scope>("scope", Missing::Absent),
        field<&N::formula>("formula"),
        field<&N::comment>("comment"),
        field<&N::hidden>("hidden"),
    };
};

// The field list lives in src/doc/workbook.cpp, out of every includer's way.
template <>
struct orlith_core::json::Codec<orlith_model::workbook::Workbook> {
    static void write(Sink& sink, const orlith_model::workbook::Workbook& book);
    static void read(Source& source, orlith_model::workbook::Workbook& book);
};
