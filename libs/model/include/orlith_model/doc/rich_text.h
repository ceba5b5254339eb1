#pragma once

// JSON form of the runs of cells' texts: the workbook's "text_runs", a list of
// {"sheet", "cell", "runs"} objects in sheet and cell order, one per cell whose
// text has runs, and left out when none has. An entry holds where its cell still
// holds text of the runs' length; others are dropped on reading. Properties that are
// not a run's formatting, and runs that end inside a character, fail the read.

#include <memory>

#include "orlith_core/json/record.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_model::doc {

namespace text_runs {
void write(orlith_core::json::Sink& sink, const void* book);
void read(orlith_core::json::Source& source, void* book);
bool none(const void* book);
}  // namespace text_runs

constexpr orlith_core::json::FieldOps text_runs_field() {
    using orlith_core::json::Emit;
    using orlith_core::json::Missing;
    return {"text_runs", Missing::Default, Emit::OmitIfEmpty, &text_runs::read, &text_runs::write, &text_runs::none};
}

// While a workbook is read, the entries of "text_runs" are gathered, wherever the
// key stands, and given to the cells once the sheets are read.
class TextRunsScope {
public:
    TextRunsScope();
    ~TextRunsScope();
    TextRunsScope(const TextRunsScope&) = delete;
    TextRunsScope& operator=(const TextRunsScope&) = delete;

    // Failures are the reader's, through `source`.
    void give_to(workbook::Workbook& book, const orlith_core::json::Source& source);

    struct Gathered;

private:
    std::unique_ptr<Gathered> gathered_;
    Gathered* outer_;
};

}  // namespace orlith_model::doc
