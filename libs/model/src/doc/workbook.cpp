/*
 * Saves a workbook as JSON, into a string or a byte sink, and loads it back, with one field table
 * driving both directions. A load runs from open through read to the Workbook codec, which fills
 * the book's fields and then has a TextRunsScope give the book its runs. After that, open makes
 * the result ready for use.
 */
#include "orlith_model/doc/workbook.h"

#include <cmath>

#include "orlith_core/b64.h"
#include "orlith_core/date_json.h"
#include "orlith_model/doc/password.h"
#include "orlith_model/doc/rich_text.h"
#include "orlith_model/doc/sheet.h"
#include "orlith_model/doc/style.h"

namespace orlith_model::doc {

namespace oj = orlith_core::json;
using workbook::Workbook;

// JSON has no number for infinity or NaN, so such a value is written as the one a fresh
// CalcSettings carries, and reading finds an ordinary number.
void MaxChangeCodec::write(oj::Sink& sink, double value) {
    sink.f64(std::isfinite(value) ? value : workbook::CalcSettings{}.max_change);
}

void MaxChangeCodec::read(oj::Source& source, double& value) { value = source.read_f64(); }

}  // namespace orlith_model::doc

template <>
struct orlith_core::json::Record<orlith_model::workbook::Workbook> {
    using W = orlith_model::workbook::Workbook;
    static constexpr std::string_view name = "Workbook";
    static constexpr FieldOps fields[] = {
        field<&W::sheets>("sheets"),
        field<&W::names>("names"),
        field<&W::styles>("styles"),
        field<&W::theme>("theme"),
        field<&W::date_system>("date_system"),
        field<&W::calc>("calc"),
        field<&W::active_sheet>("active_sheet"),
        field<&W::props>("props"),
        field<&W::protected_structure>("protected_structure"),
        field<&W::structure_password>("structure_password", Missing::Default, Emit::OmitIfAbsent),
        field<&W::custom_lists>("custom_lists"),
        field<&W::cell_styles>("cell_styles"),
        field<&W::vba_project, orlith_core::b64::opt::Codec>("vba_project", Missing::Default),
        field<&W::csv_delimiter>("csv_delimiter", Missing::Default, Emit::OmitIfAbsent),
        orlith_model::doc::text_runs_field(),
    };
};

namespace orlith_core::json {

using WorkbookRecord = Record<orlith_model::workbook::Workbook>;

void Codec<orlith_model::workbook::Workbook>::write(Sink& sink, const orlith_model::workbook::Workbook& book) {
    write_record(sink, WorkbookRecord::fields, &book);
}

void Codec<orlith_model::workbook::Workbook>::read(Source& source, orlith_model::workbook::Workbook& book) {
    // The scope has to exist before the fields are read, and gives up its runs only afterwards,
    // when the book's sheets are filled.
    orlith_model::doc::TextRunsScope runs;
    read_record(source, RecordName{"struct ", {}, WorkbookRecord::name}, WorkbookRecord::fields, &book);
    runs.give_to(book, source);
}

}  // namespace orlith_core::json

namespace orlith_model::doc {

// Roughly what one stored cell takes as text, so the buffer is never re-copied.
constexpr std::size_t BYTES_PER_CELL = 256;

orlith_core::Result<void> write(const Workbook& book, std::string& out) {
    std::size_t cells = 0;
    for (const auto& sheet : book.sheets) cells += static_cast<std::size_t>(sheet->cells.len());
    // Reserves on top of what out already holds: 1000 cells ask for 4096 + 256000 = 260096 further
    // bytes. A low estimate costs a reallocation, not correctness.
    out.reserve(out.size() + 4096 + cells * BYTES_PER_CELL);
    return oj::to_text(book, out);
}

orlith_core::Result<void> write(const Workbook& book, orlith_core::ByteSink& out) { return oj::to_stream(book, out); }

orlith_core::Result<Workbook> read(std::string_view text, const oj::Progress& progress) {
    return oj::from_text<Workbook>(text, progress);
}

// Does what read leaves out. A failed read is passed on with its error, a book without sheets is
// replaced whole by a made one, and otherwise the style index is rebuilt before the caller gets
// the book.
orlith_core::Result<Workbook> open(std::string_view text, const oj::Progress& progress) {
    auto book = read(text, progress);
    if (!book) return book;
    if (book->sheets.empty()) return Workbook::make();
    book->styles.rebuild_index();
    return book;
}

}  // namespace orlith_model::doc
