#include "orlith_model/doc/rich_text.h"

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/style.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_model/features/run_properties.h"

namespace orlith_model::doc {

namespace {

namespace oj = orlith_core::json;
using features::RichTexts;
using features::TextRun;

struct CellRuns {
    std::uint64_t sheet = 0;
    orlith_core::addr::CellRef cell;
    std::vector<TextRun> runs;
};

}  // namespace

struct TextRunsScope::Gathered {
    std::vector<CellRuns> entries;
};

namespace {

thread_local TextRunsScope::Gathered* gathering = nullptr;

std::string runs_named(const CellRuns& entry) {
    return "text runs of " + entry.cell.a1() + " (sheet index " + std::to_string(entry.sheet) + ")";
}

// Properties are written into saved parts, so only a run's formatting gets in.
void check_properties(const oj::Source& source, const CellRuns& entry) {
    for (const TextRun& run : entry.runs) {
        if (!run.properties.empty() && !features::parse_run_properties(run.properties))
            source.fail(runs_named(entry) + ": properties are not one rPr element of known formatting");
    }
}

}  // namespace
}  // namespace orlith_model::doc

template <>
struct orlith_core::json::Record<orlith_model::features::TextRun> {
    using R = orlith_model::features::TextRun;
    static constexpr std::string_view name = "TextRun";
    static constexpr FieldOps fields[] = {
        field<&R::length>("length"),
        field<&R::bold>("bold", Missing::Default, Emit::OmitIfAbsent),
        field<&R::italic>("italic", Missing::Default, Emit::OmitIfAbsent),
        field<&R::underline>("underline", Missing::Default, Emit::OmitIfAbsent),
        field<&R::strike>("strike", Missing::Default, Emit::OmitIfAbsent),
        field<&R::size>("size", Missing::Default, Emit::OmitIfAbsent),
        field<&R::font>("font", Missing::Default, Emit::OmitIfEmpty),
        field<&R::color>("color", Missing::Default, Emit::OmitIfAbsent),
        field<&R::properties>("properties", Missing::Default, Emit::OmitIfEmpty),
    };
};

template <>
struct orlith_core::json::Record<orlith_model::doc::CellRuns> {
    using C = orlith_model::doc::CellRuns;
    static constexpr std::string_view name = "CellRuns";
    static constexpr FieldOps fields[] = {
        field<&C::sheet>("sheet"),
        field<&C::cell>("cell"),
        field<&C::runs>("runs"),
    };
};

namespace orlith_model::doc {

namespace text_runs {

void write(oj::Sink& sink, const void* record) {
    const auto& book = *static_cast<const workbook::Workbook*>(record);
    sink.begin_array();
    for (std::size_t s = 0; book.rich_texts && s < book.sheets.size(); ++s) {
        for (const auto entry : book.sheets[s]->cells.iter()) {
            if (!entry.cell.value.is_text()) continue;
            if (const auto* runs = book.rich_texts->find(entry.cell.value.as_text()))
                oj::Codec<CellRuns>::write(sink, CellRuns{s, entry.pos, *runs});
        }
    }
    sink.end_array();
}

void read(oj::Source& source, void*) {
    std::vector<CellRuns> entries;
    oj::Codec<std::vector<CellRuns>>::read(source, entries);
    for (const auto& entry : entries) check_properties(source, entry);
    if (gathering == nullptr) return;
    for (auto& entry : entries) gathering->entries.push_back(std::move(entry));
}

bool none(const void* record) {
    const auto& book = *static_cast<const workbook::Workbook*>(record);
    return !book.rich_texts || book.rich_texts->empty();
}

}  // namespace text_runs

TextRunsScope::TextRunsScope() : gathered_(std::make_unique<Gathered>()), outer_(gathering) {
    gathering = gathered_.get();
}

TextRunsScope::~TextRunsScope() { gathering = outer_; }

// The reader gives every cell a text of its own, so an equal text elsewhere stays plain.
// Runs of another length than their cell's text are left behind by an edit and dropped;
// runs of its length that cut a character are no document's.
void TextRunsScope::give_to(workbook::Workbook& book, const oj::Source& source) {
    if (gathered_->entries.empty()) return;
    auto rich = std::make_shared<RichTexts>();
    for (auto& entry : gathered_->entries) {
        if (entry.sheet >= book.sheets.size()) continue;
        const auto* cell = book.sheets[entry.sheet]->cells.get(entry.cell.row, entry.cell.col);
        if (cell == nullptr || !cell->value.is_text()) continue;
        const auto& text = cell->value.as_text();
        std::uint64_t total = 0;
        for (const TextRun& run : entry.runs) total += run.length;
        if (total != text.size()) continue;
        if (!features::runs_fit(text.view(), entry.runs)) source.fail(runs_named(entry) + ": a run ends inside a character");
        rich->add(text, std::move(entry.runs));
    }
    gathered_->entries.clear();
    if (!rich->empty()) book.rich_texts = std::move(rich);
}

}  // namespace orlith_model::doc
